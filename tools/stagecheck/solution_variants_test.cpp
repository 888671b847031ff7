/*
 * Checks both variant builders on small solutions with known frames and points, looking variants
 * up by their label, so the label format is tested along with the values. Nudges are checked one
 * by one against the original; shifts are checked by sample, by count, and by which labels are
 * absent when the frames are tight.
 */
#include "tools/stagecheck/solution_variants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

// Frame 10 for the first press, and at least 10 frames in each cut and between the two, leave room
// for a shift of 6 either way.
const std::vector<game::StageSolutionCut> kTwoCuts{{10, 20, {0, 0}, {4, 0}}, {30, 45, {1, 1}, {1, 5}}};

// The pointer leads into the vector passed in, so that vector must outlive it; null means no
// variant has this label.
const SolutionVariant* Find(const std::vector<SolutionVariant>& variants, const std::string& change) {
    auto it = std::find_if(variants.begin(), variants.end(),
                           [&](const SolutionVariant& v) { return v.change == change; });
    return it == variants.end() ? nullptr : &*it;
}

TEST(NudgedSolutions, MoveOneEndPointAtATimeInEightDirections) {
    const std::vector<SolutionVariant> variants = NudgedSolutions(kTwoCuts, 0.2f);
    ASSERT_EQ(variants.size(), 2u * 2u * 8u);
    for (const SolutionVariant& variant : variants) {
        int moved = 0;
        for (size_t i = 0; i < kTwoCuts.size(); ++i) {
            const game::StageSolutionCut& was = kTwoCuts[i];
            const game::StageSolutionCut& now = variant.solution[i];
            EXPECT_EQ(now.press, was.press);
            EXPECT_EQ(now.release, was.release);
            for (auto [a, b] : {std::pair{was.from, now.from}, std::pair{was.to, now.to}}) {
                const float distance = std::hypot(b.x - a.x, b.y - a.y);
                // Exact comparison works because an untouched point is a plain copy, so its
                // difference is exactly zero.
                if (distance == 0.0f) continue;
                ++moved;
                EXPECT_NEAR(distance, 0.2f, 1e-6f) << variant.change;
            }
        }
        EXPECT_EQ(moved, 1) << variant.change;
    }
    const SolutionVariant* up = Find(variants, "cut 1 to +0.00,+0.20");
    ASSERT_NE(up, nullptr);
    // Exact, since a nudge straight up adds a plain zero to x; y gets a float tolerance.
    EXPECT_EQ(up->solution[1].to.x, 1.0f);
    EXPECT_FLOAT_EQ(up->solution[1].to.y, 5.2f);
    const SolutionVariant* left = Find(variants, "cut 0 from -0.20,+0.00");
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->solution[0].from.x, -0.2f);
    EXPECT_EQ(left->solution[0].from.y, 0.0f);
}

TEST(ShiftedSolutions, MovePressReleaseOrTheWholeGestureUpToSixFrames) {
    struct Case {
        const char* change;
        int press;
        int release;
    };
    const std::vector<SolutionVariant> variants = ShiftedSolutions(kTwoCuts);
    for (const Case& c :
         {Case{"cut 0 press -6", 4, 20}, Case{"cut 0 release +6", 10, 26}, Case{"cut 1 gesture -3", 27, 42},
          Case{"cut 1 release -6", 30, 39}, Case{"cut 1 gesture +6", 36, 51}}) {
        const SolutionVariant* variant = Find(variants, c.change);
        ASSERT_NE(variant, nullptr) << c.change;
        // Reads the cut index from the fifth character of the label, which holds for one-digit
        // indexes; with two cuts, 1 - i is then the other one.
        const int i = c.change[4] - '0';
        EXPECT_EQ(variant->solution[i].press, c.press) << c.change;
        EXPECT_EQ(variant->solution[i].release, c.release) << c.change;
        EXPECT_EQ(variant->solution[1 - i].press, kTwoCuts[1 - i].press) << c.change;
        EXPECT_EQ(variant->solution[i].from.x, kTwoCuts[i].from.x) << c.change;
    }
    // Two cuts, three parts, four shifts; none collides in this solution.
    EXPECT_EQ(variants.size(), 24u);
}

TEST(ShiftedSolutions, LeaveOutShiftsNoPointerCanPlay) {
    // A press on frame 3, a release one frame after the press, a next cut four frames later.
    const std::vector<game::StageSolutionCut> tight{{3, 4, {0, 0}, {4, 0}}, {8, 20, {1, 1}, {1, 5}}};
    const std::vector<SolutionVariant> variants = ShiftedSolutions(tight);
    // For example, press 3 - 3 gives frame 0, release 4 + 6 gives 10, past the next press on 8,
    // and cut 1's press 8 - 6 gives 2, before the release on 4.
    for (const char* gone :
         {"cut 0 press -3", "cut 0 press -6", "cut 0 press +3", "cut 0 release -3", "cut 0 release +6",
          "cut 0 gesture -6", "cut 0 gesture +6", "cut 1 press -6", "cut 1 gesture -6"}) {
        EXPECT_EQ(Find(variants, gone), nullptr) << gone;
    }
    // These just fit: release 4 + 3 is 7, one frame before the press on 8, and press 8 - 3 is 5,
    // one after the release on 4.
    for (const char* kept : {"cut 0 release +3", "cut 0 gesture +3", "cut 1 press -3", "cut 1 gesture -3"}) {
        EXPECT_NE(Find(variants, kept), nullptr) << kept;
    }
}

}  // namespace
}  // namespace tools
