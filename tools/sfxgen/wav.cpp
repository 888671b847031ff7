/*
 * Builds a complete WAV image in memory and then puts it on disk. EncodeWav appends the 44-byte
 * header and the samples strictly front to back, so both size fields are worked out from the
 * sample count before anything is written.
 */
#include "tools/sfxgen/wav.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tools::sfxgen {
namespace {

// Low byte first, the order WAV expects on any host: value 0x1234 with 2 bytes appends 0x34, then
// 0x12.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Audio& audio) {
    const auto channels = static_cast<uint32_t>(audio.channels);
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float sample : audio.samples) {
        // Clamping comes before scaling so the result fits int16_t; 0.5 becomes 16383.5 and rounds
        // away from zero to 16384.
        const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(value), 2);
    }
    return out;
}

void WriteWav(const std::filesystem::path& path, const Audio& audio) {
    const std::vector<uint8_t> bytes = EncodeWav(audio);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

}  // namespace tools::sfxgen
