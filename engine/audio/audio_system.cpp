#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

enum class DeviceState { Closed, Open, Failed };
DeviceState deviceState = DeviceState::Closed;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioSystem::Open() {
    if (deviceState != DeviceState::Closed) return deviceState == DeviceState::Open;
    Mix_Init(MIX_INIT_OGG);
    if (OpenMixer()) {
        deviceState = DeviceState::Open;
        return true;
    }
    std::string reason = SDL_GetError();
    // The environment's driver choice would otherwise win over a plain hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool silent = OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (silent) {
        Log::Warning("no audio device (" + reason + "); the game goes on without sound");
        deviceState = DeviceState::Open;
    } else {
        Log::Error("no audio device (" + reason + ") and no silent mixer (" + SDL_GetError() +
                   "); sources will not play");
        Mix_Quit();
        deviceState = DeviceState::Failed;
    }
    return silent;
}

bool AudioSystem::IsOpen() {
    return deviceState == DeviceState::Open;
}

void AudioSystem::Close() {
    if (deviceState == DeviceState::Open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceState = DeviceState::Closed;
}

std::string AudioSystem::DriverName() {
    const char* driver = IsOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

AudioSystem& AudioSystem::Current() {
    return Runtime::Current().GetOrAddSystem<AudioSystem>();
}

AudioSystem::~AudioSystem() {
    if (!IsOpen()) return;
    for (int channel = 0; channel < channelsHandedOut_; ++channel) Mix_HaltChannel(channel);
}

int AudioSystem::AcquireChannel() {
    if (!freeChannels_.empty()) {
        int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }
    int channel = channelsHandedOut_++;
    int allocated = Mix_AllocateChannels(-1);
    if (channel >= allocated) Mix_AllocateChannels(std::max(channel + 1, allocated * 2));
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    if (IsOpen()) Mix_HaltChannel(channel);
    freeChannels_.push_back(channel);
}

void AudioSystem::Register(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::AfterLateUpdate() {
    bool listenerChanged = AudioListener::volume != appliedListenerVolume_;
    appliedListenerVolume_ = AudioListener::volume;
    for (AudioSource* source : sources_) {
        source->ReleaseFinishedOneShots();
        if (listenerChanged) source->ApplyVolume();
    }
}

}  // namespace engine
