#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {

class AudioClip;
class AudioSystem;

// Plays clips on a mixer channel of its own, at its volume times the listener's. Disabling or
// destroying it stops everything it plays.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; reaches the mixer at once, one-shots included.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    // Takes effect at the next Play: the mixer cannot change a sound's repeats while it plays.
    void setLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    // Plays the clip whenever the source becomes enabled on an active object.
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // The clip from its start.
    void Play();
    // The clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Over the clip and alongside anything else playing, at volume × volumeScale; the source's
    // clip, isPlaying and loop are untouched.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Whether the clip started by Play is being heard now: false while paused, once a clip that
    // does not loop has ended, and for a silent clip.
    bool isPlaying() const;
    // The clip's loudness as it reached the mixer, 0..1: volume, mute and the listener's volume
    // in the mixer's steps; 0 until the first Play of a clip that can be heard.
    float heardVolume() const;
    // The mixer channel Play uses, or -1 until the first Play of a clip that can be heard.
    int channel() const { return channel_; }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::json& fields) const override;

private:
    friend class AudioSystem;

    struct OneShot {
        int channel;
        float volumeScale;
        std::shared_ptr<AudioClip> clip;
    };

    // 0..128, as the mixer counts.
    int MixerVolume(float scale) const;
    void ApplyVolume();
    void ReleaseFinishedOneShots();
    void StopOneShots();

    AudioSystem* system_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    int channel_ = -1;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
