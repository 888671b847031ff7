/*
 * Checks the encoder's output byte by byte, without touching the disk. Read and Tag pick header
 * fields out at fixed offsets, so a field that changes width shifts those behind it and fails
 * several checks at once.
 */
#include "tools/sfxgen/wav.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools::sfxgen {
namespace {

// The inverse of the encoder's little-endian writing: bytes 0x34, 0x12 give 0x1234. The caller
// must keep at + size within the vector.
uint32_t Read(const std::vector<uint8_t>& bytes, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::string Tag(const std::vector<uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

struct HeaderCase {
    int channels;
    std::size_t samples;
};

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, DescribesSixteenBitPcm) {
    const HeaderCase& c = GetParam();
    const std::vector<uint8_t> bytes = EncodeWav(Audio{c.channels, std::vector<float>(c.samples, 0.0f)});
    ASSERT_EQ(bytes.size(), 44 + 2 * c.samples);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    EXPECT_EQ(Read(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(Read(bytes, 16, 4), 16u);
    EXPECT_EQ(Read(bytes, 20, 2), 1u);
    EXPECT_EQ(Read(bytes, 22, 2), static_cast<uint32_t>(c.channels));
    EXPECT_EQ(Read(bytes, 24, 4), 44100u);
    EXPECT_EQ(Read(bytes, 28, 4), 44100u * 2 * c.channels);
    EXPECT_EQ(Read(bytes, 32, 2), 2u * c.channels);
    EXPECT_EQ(Read(bytes, 34, 2), 16u);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(Read(bytes, 40, 4), 2 * c.samples);
}

// The empty clip must still get a full header. The stereo case counts 882 single values, not
// pairs, so its file is 44 + 1764 = 1808 bytes.
INSTANTIATE_TEST_SUITE_P(Layouts, WavHeaderTest,
                         ::testing::Values(HeaderCase{1, 0}, HeaderCase{1, 441}, HeaderCase{2, 882}));

TEST(WavSamplesTest, RoundsToSixteenBitsAndClipsBeyondFullScale) {
    const std::vector<uint8_t> bytes = EncodeWav(Audio{1, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f}});
    const std::vector<int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32767};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The cast to int16_t brings the sign back: -16384 is stored as 49152.
        EXPECT_EQ(static_cast<int16_t>(Read(bytes, 44 + 2 * i, 2)), expected[i]) << "sample " << i;
    }
}

}  // namespace
}  // namespace tools::sfxgen
