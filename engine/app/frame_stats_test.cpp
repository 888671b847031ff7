/*
 * Feeds FrameStats known costs over short periods and compares the finished line word for word.
 */
#include "engine/app/frame_stats.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameStatsTest, ALineEveryPeriodAveragesItsFramesAndStartsAfresh) {
    FrameStats stats(2);
    EXPECT_FALSE(stats.Add(1, 0.004, 0.003, 10, 400000));
    // Frames average (4 + 6) / 2 = 5 ms and drawing (3 + 5) / 2 = 4 ms, which leaves 1 ms for
    // update.
    EXPECT_EQ(stats.Add(2, 0.006, 0.005, 20, 600000),
              "stats frame 2: frame 5.00 ms, update 1.00 ms, draw 4.00 ms, 15 draw calls, 0.50 Mpx filled");
    EXPECT_FALSE(stats.Add(3, 0.002, 0.001, 4, 0));
    // Sums left over from the first period would raise these averages.
    EXPECT_EQ(stats.Add(4, 0.002, 0.001, 4, 0),
              "stats frame 4: frame 2.00 ms, update 1.00 ms, draw 1.00 ms, 4 draw calls, 0.00 Mpx filled");
}

TEST(FrameStatsTest, ADrawLongerThanItsMeasuredFrameNeverShowsANegativeUpdate) {
    FrameStats stats(1);
    EXPECT_EQ(stats.Add(7, 0.001, 0.002, 1, 0),
              "stats frame 7: frame 1.00 ms, update 0.00 ms, draw 2.00 ms, 1 draw calls, 0.00 Mpx filled");
}

}  // namespace
}  // namespace engine
