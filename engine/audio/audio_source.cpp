/*
 * Turns a source's clip, volume, mute and loop settings into SDL_mixer calls. The clip plays on
 * one channel, acquired at the first audible Play and kept until destruction, while each one-shot
 * holds a channel of its own until it ends or is stopped. The channel numbers come from
 * AudioSystem, which also calls back each frame to reclaim finished one-shots and pass on listener
 * changes.
 */
#include "engine/audio/audio_source.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip_native.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_system.hpp"

namespace engine {

AudioSource::AudioSource() : system_(&AudioSystem::Current()) {
    system_->Register(*this);
}

AudioSource::~AudioSource() {
    // Releasing halts the channels while the clips are still held; the mixer reads a clip's
    // samples for as long as it plays.
    StopOneShots();
    if (channel_ >= 0) system_->ReleaseChannel(channel_);
    system_->Unregister(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Halted before the old clip is let go. The channel itself stays held for the next Play.
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    paused_ = false;
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    if (!clip_ || clip_->isSilent() || !AudioSystem::IsOpen()) return;
    if (channel_ < 0) channel_ = system_->AcquireChannel();
    // Set before playing, because a reused channel keeps the volume of its last sound.
    Mix_Volume(channel_, MixerVolume(1.0f));
    Mix_PlayChannel(channel_, ChunkOf(*clip_), loop_ ? -1 : 0);
}

void AudioSource::Stop() {
    paused_ = false;
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    StopOneShots();
}

void AudioSource::Pause() {
    paused_ = true;
    if (channel_ >= 0) Mix_Pause(channel_);
    for (const OneShot& shot : oneShots_) Mix_Pause(shot.channel);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (channel_ >= 0) Mix_Resume(channel_);
    for (const OneShot& shot : oneShots_) Mix_Resume(shot.channel);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    // Done first so that a channel just finished can serve the new shot.
    ReleaseFinishedOneShots();
    if (!clip || clip->isSilent() || !AudioSystem::IsOpen()) return;
    OneShot shot{system_->AcquireChannel(), std::max(volumeScale, 0.0f), std::move(clip)};
    Mix_Volume(shot.channel, MixerVolume(shot.volumeScale));
    Mix_PlayChannel(shot.channel, ChunkOf(*shot.clip), 0);
    // A shot started on a paused source waits for UnPause.
    if (paused_) Mix_Pause(shot.channel);
    oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
    // Mix_Playing also counts paused channels, hence the separate flag.
    return !paused_ && channel_ >= 0 && AudioSystem::IsOpen() && Mix_Playing(channel_) != 0;
}

float AudioSource::heardVolume() const {
    if (channel_ < 0 || !AudioSystem::IsOpen()) return 0.0f;
    return static_cast<float>(Mix_Volume(channel_, -1)) / MIX_MAX_VOLUME;
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Describe(nlohmann::json& fields) const {
    fields["clip"] = clip_ ? clip_->name() : "";
    fields["volume"] = volume_;
    fields["mute"] = mute_;
    fields["loop"] = loop_;
    fields["isPlaying"] = isPlaying();
}

int AudioSource::MixerVolume(float scale) const {
    if (mute_) return 0;
    float listener = std::clamp(AudioListener::volume.value(), 0.0f, 1.0f);
    // Volume 0.5 with listener 0.5 and scale 1 gives 0.25 × 128 = 32. The cap matters because a
    // one-shot's scale may exceed 1.
    return static_cast<int>(std::lround(std::min(volume_ * listener * scale, 1.0f) * MIX_MAX_VOLUME));
}

void AudioSource::ApplyVolume() {
    if (!AudioSystem::IsOpen()) return;
    if (channel_ >= 0) Mix_Volume(channel_, MixerVolume(1.0f));
    for (const OneShot& shot : oneShots_) Mix_Volume(shot.channel, MixerVolume(shot.volumeScale));
}

void AudioSource::ReleaseFinishedOneShots() {
    std::erase_if(oneShots_, [this](const OneShot& shot) {
        // Paused shots still count as playing and are kept; with the device closed every shot is
        // dropped.
        if (AudioSystem::IsOpen() && Mix_Playing(shot.channel)) return false;
        system_->ReleaseChannel(shot.channel);
        return true;
    });
}

void AudioSource::StopOneShots() {
    for (const OneShot& shot : oneShots_) system_->ReleaseChannel(shot.channel);
    oneShots_.clear();
}

}  // namespace engine
