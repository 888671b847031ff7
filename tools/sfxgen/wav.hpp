#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/sfxgen/audio.hpp"

namespace tools::sfxgen {

// The bytes of a 16-bit PCM WAV file at kSampleRate. Samples beyond ±1 are clipped.
std::vector<uint8_t> EncodeWav(const Audio& audio);

// Writes the file, creating its folder; throws std::runtime_error naming the path on failure.
void WriteWav(const std::filesystem::path& path, const Audio& audio);

}  // namespace tools::sfxgen
