/*
 * Owns the process-wide SDL_mixer device and lends its channels to the sources of each runtime.
 * One mutex guards the device state and the pool of channel numbers, while each AudioSystem keeps
 * its own list of held channels and registered sources. Open comes before any playing, and Close
 * only after every runtime's sources are gone, because it resets the numbering.
 */
#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Failed is remembered, so later calls to Open neither retry nor log again until Close resets the
// state.
enum class DeviceState { Closed, Open, Failed };

// The device and its channels are the process's: runtimes on several threads share one mixer, so
// channel numbers are handed out here, where no two runtimes can be given the same one.
struct Mixer {
    std::mutex mutex;
    DeviceState state = DeviceState::Closed;
    std::vector<int> freeChannels;
    // Also the next number never given out yet; used only when freeChannels is empty.
    int channelsHandedOut = 0;
};

Mixer& TheMixer() {
    // Built once on first use, even if several threads arrive together.
    static Mixer mixer;
    return mixer;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        // Balances the successful init above, so a second attempt can pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioSystem::Open() {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    DeviceState& deviceState = mixer.state;
    if (deviceState != DeviceState::Closed) return deviceState == DeviceState::Open;
    Mix_Init(MIX_INIT_OGG);
    if (OpenMixer()) {
        deviceState = DeviceState::Open;
        return true;
    }
    // Copied now, because the second attempt may overwrite SDL's error text.
    std::string reason = SDL_GetError();
    // The environment's driver choice would otherwise win over a plain hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool silent = OpenMixer();
    // The override is needed only while opening; a later Open should see the environment's choice
    // again.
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
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    return mixer.state == DeviceState::Open;
}

void AudioSystem::Close() {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    if (mixer.state == DeviceState::Open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    mixer.state = DeviceState::Closed;
    mixer.freeChannels.clear();
    mixer.channelsHandedOut = 0;
}

std::string AudioSystem::DriverName() {
    const char* driver = IsOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return driver ? driver : "";
}

AudioSystem& AudioSystem::Current() {
    return Runtime::Current().GetOrAddSystem<AudioSystem>();
}

// Only this runtime's channels: another runtime may still be playing on its own.
AudioSystem::~AudioSystem() {
    while (!heldChannels_.empty()) ReleaseChannel(heldChannels_.back());
}

int AudioSystem::AcquireChannel() {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    int channel;
    if (!mixer.freeChannels.empty()) {
        channel = mixer.freeChannels.back();
        mixer.freeChannels.pop_back();
    } else {
        channel = mixer.channelsHandedOut++;
        int allocated = Mix_AllocateChannels(-1);
        // At least doubles, so growth is rare: with 8 allocated, channel 8 raises the count to
        // max(9, 16) = 16.
        if (channel >= allocated) Mix_AllocateChannels(std::max(channel + 1, allocated * 2));
    }
    heldChannels_.push_back(channel);
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    Mixer& mixer = TheMixer();
    std::lock_guard lock(mixer.mutex);
    // Shrinks the list that the destructor's loop runs on.
    std::erase(heldChannels_, channel);
    // Halted before the number becomes free and under the same lock, so another runtime's new
    // sound cannot be cut off. The state is read directly because IsOpen would lock the mutex a
    // second time.
    if (mixer.state == DeviceState::Open) Mix_HaltChannel(channel);
    mixer.freeChannels.push_back(channel);
}

void AudioSystem::Register(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::AfterLateUpdate() {
    // The applied value starts at -1, outside the listener's range, so the first frame counts as a
    // change.
    bool listenerChanged = AudioListener::volume != appliedListenerVolume_;
    appliedListenerVolume_ = AudioListener::volume;
    for (AudioSource* source : sources_) {
        // Runs every frame, so channels of ended one-shots return even if the source never plays
        // another.
        source->ReleaseFinishedOneShots();
        if (listenerChanged) source->ApplyVolume();
    }
}

}  // namespace engine
