#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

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

    // Takes the chunk (null for a silent clip) and frees it with the clip.
    AudioClip(std::string name, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds; 0 for a silent clip.
    float length() const { return length_; }
    bool isSilent() const { return chunk_ == nullptr; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    Mix_Chunk* chunk_;
    float length_ = 0.0f;
};

}  // namespace engine
