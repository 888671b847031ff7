#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound decoded into the mixer's format, shared by every source that plays it. A clip that
// could not be made is silent: it can be played like any other and is never heard.
class AudioClip {
public:
    // WAV or OGG. A missing or unreadable file logs one line and gives a silent clip.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Interleaved samples (left, right, left, ... for two channels). Floats are -1..1 and
    // clipped beyond that. Samples the mixer cannot take log one line and give a silent clip.
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<int16_t>& samples, int sampleRate,
                                                  int channels, std::string name = "");
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<float>& samples, int sampleRate,
                                                  int channels, std::string name = "");
    // Played like any other clip, never heard.
    static std::shared_ptr<AudioClip> Silent(std::string name);

    // The sound as the mixer holds it; its definition is the engine's own (audio_clip_native.hpp).
    struct Native;

    // Null for a silent clip.
    AudioClip(std::string name, std::unique_ptr<Native> native);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds; 0 for a silent clip.
    float length() const { return length_; }
    bool isSilent() const { return native_ == nullptr; }
    const Native* native() const { return native_.get(); }

private:
    std::string name_;
    std::unique_ptr<Native> native_;
    float length_ = 0.0f;
};

}  // namespace engine
