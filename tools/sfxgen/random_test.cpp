/*
 * Draws short and long streams and checks that they repeat for one seed, differ for neighbouring
 * seeds and spread evenly over their range.
 */
#include "tools/sfxgen/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tools::sfxgen {
namespace {

std::vector<float> Draw(uint64_t seed, int count) {
    Random random(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(random.NextSigned());
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameStream) {
    EXPECT_EQ(Draw(42, 1000), Draw(42, 1000));
}

TEST(RandomTest, NeighbouringSeedsGiveDifferentStreams) {
    EXPECT_NE(Draw(0, 16), Draw(1, 16));
    EXPECT_NE(Draw(MixSeed(7, 0), 16), Draw(MixSeed(7, 1), 16));
    // Swapping the two inputs must change the seed.
    EXPECT_NE(MixSeed(7, 1, 2), MixSeed(7, 2, 1));
}

TEST(RandomTest, ValuesCoverMinusOneToOneAndAverageNearZero) {
    const std::vector<float> values = Draw(3, 100000);
    float low = 1.0f;
    float high = -1.0f;
    double sum = 0.0;
    for (float v : values) {
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    // The mean of 100000 uniform draws strays by about 0.002, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / values.size(), 0.0, 0.01);
}

}  // namespace
}  // namespace tools::sfxgen
