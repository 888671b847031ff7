/*
 * Builds clips from files or raw samples and falls back to a silent clip when the audio device or
 * the data is unusable, so callers get a clip object either way. Both sources end in a mixer chunk
 * that MakeClip wraps in a Native, which owns it. Float samples are turned into 16-bit ones and
 * take the same path from there.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_clip_native.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// The mixer converts whatever it loads to the device's format, so samples go in as a PCM WAV
// image rather than raw bytes that would have to match the device already. The image is sized
// once and written byte by byte: its layout is fixed and nothing needs to grow.
std::vector<uint8_t> WavImage(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // 44 bytes of header: 12 for the RIFF part, 24 for the format chunk and 8 to open the data
    // chunk. Adding a field below without raising this would write past the end.
    std::vector<uint8_t> wav(44 + size_t{dataBytes});
    size_t at = 0;
    auto put = [&](uint32_t value, int bytes) {
        // Lowest byte first, as WAV requires, whatever the byte order of the machine.
        for (int i = 0; i < bytes; ++i) wav[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    auto tag = [&](const char(&fourCC)[5]) {
        for (int i = 0; i < 4; ++i) wav[at++] = static_cast<uint8_t>(fourCC[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, hence 44 - 8 = 36 plus the
    // data.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // The format chunk has 16 bytes: PCM as format 1, channels, rate, bytes per second, bytes per
    // frame and bits per sample.
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(sampleRate), 4);
    put(static_cast<uint32_t>(sampleRate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t sample : samples) put(static_cast<uint16_t>(sample), 2);
    return wav;
}

float ChunkSeconds(const Mix_Chunk* chunk) {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels)) return 0.0f;
    // The chunk is already in the device's format, so its length is measured by the device's spec
    // and not the source's. For 16-bit stereo at 44100 Hz a frame is 4 bytes, and 88200 bytes last
    // 0.5 seconds.
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame * frequency);
}

std::shared_ptr<AudioClip> MakeClip(std::string name, Mix_Chunk* chunk) {
    return std::make_shared<AudioClip>(std::move(name),
                                       chunk ? std::make_unique<AudioClip::Native>(chunk) : nullptr);
}

}  // namespace

// length_ is computed from native_ through *this, which works only because native_ is declared,
// and so initialized, before length_.
AudioClip::AudioClip(std::string name, std::unique_ptr<Native> native)
    : name_(std::move(name)), native_(std::move(native)), length_(ChunkSeconds(ChunkOf(*this))) {}

// Defined here because the header only declares Native, and the unique_ptr needs its full
// definition to delete it.
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return MakeClip(std::move(name), nullptr);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!AudioSystem::Open()) return Silent(std::move(name));
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 has the mixer close the file itself, on failure too.
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) Log::Warning("sound " + path + " cannot be loaded (" + SDL_GetError() + "); it stays silent");
    return MakeClip(std::move(name), chunk);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<int16_t>& samples, int sampleRate,
                                                  int channels, std::string name) {
    // The channel test must come before the remainder, which would otherwise divide by zero.
    if (sampleRate <= 0 || channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warning("sound " + name + " has " + std::to_string(samples.size()) + " samples for " +
                     std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                     " Hz; it stays silent");
        return Silent(std::move(name));
    }
    if (!AudioSystem::Open()) return Silent(std::move(name));
    std::vector<uint8_t> wav = WavImage(samples, sampleRate, channels);
    // The stream only borrows wav, which can go at return because the mixer has decoded it into a
    // chunk of its own by then.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Log::Warning("sound " + name + " cannot be made (" + Mix_GetError() + "); it stays silent");
    return MakeClip(std::move(name), chunk);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<float>& samples, int sampleRate,
                                                  int channels, std::string name) {
    std::vector<int16_t> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(), [](float s) {
        // Clamped before scaling, as a value beyond full scale would not fit 16 bits: 3.0 becomes
        // 32767, -1.0 becomes -32767 and 0.25 becomes 8192.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return FromSamples(converted, sampleRate, channels, std::move(name));
}

}  // namespace engine
