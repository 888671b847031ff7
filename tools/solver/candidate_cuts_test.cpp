/*
 * Exercises both the candidate list and the clipping on the default box. The chords are isolated
 * by asking for the list with and without an outline: lines come first, so whatever follows the
 * shorter list's length is a chord.
 */
#include "tools/solver/candidate_cuts.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tools {
namespace {

// An even-odd test of the tests' own, since the one behind CandidateSegments is local to its file.
bool Inside(const std::vector<engine::Vector2>& polygon, engine::Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vector2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(CandidateSegments, LinesCrossTheWholeBoxAndChordsCrossEachShapeCompletely) {
    const WorldBox box;
    const std::vector<engine::Vector2> plank{{-3, -0.5f}, {3, -0.5f}, {3, 0.5f}, {-3, 0.5f}};
    // Four angles with offsets from -30 to 30 make 28 lines, of which 22 meet the box.
    const std::vector<Segment> lines = CandidateSegments({}, box, 45.0f, 10.0f, 8);
    // The plank's perimeter of 14 spaces the eight points 1.75 apart, starting at 0.875 from its
    // first corner.
    const std::vector<Segment> all = CandidateSegments({plank}, box, 45.0f, 10.0f, 8);
    ASSERT_GT(lines.size(), 8u);
    ASSERT_GT(all.size(), lines.size());
    for (const Segment& s : lines) {
        for (engine::Vector2 p : {s.from, s.to}) {
            EXPECT_TRUE(p.x > box.left - 1e-3f && p.x < box.right + 1e-3f && p.y > box.bottom - 1e-3f &&
                        p.y < box.top + 1e-3f);
        }
        // Both ends on the box's edge.
        for (engine::Vector2 p : {s.from, s.to}) {
            // The distance to the nearest side; near zero means the line was cut off by the box
            // and did not stop short of it.
            const float edge = std::min({std::abs(p.x - box.left), std::abs(p.x - box.right),
                                         std::abs(p.y - box.bottom), std::abs(p.y - box.top)});
            EXPECT_LT(edge, 1e-3f);
        }
    }
    // Eight points along the outline, two on each short side and the rest spread on the long
    // ones; chords along a side are left out.
    ASSERT_GE(all.size() - lines.size(), 10u);
    for (size_t i = lines.size(); i < all.size(); ++i) {
        const Segment& s = all[i];
        // Ends outside with the middle inside mean that the chord enters and leaves the plank.
        EXPECT_FALSE(Inside(plank, s.from));
        EXPECT_FALSE(Inside(plank, s.to));
        EXPECT_TRUE(Inside(plank, (s.from + s.to) * 0.5f));
    }
    // A fixed order: the same call gives the same list.
    const std::vector<Segment> again = CandidateSegments({plank}, box, 45.0f, 10.0f, 8);
    ASSERT_EQ(again.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(again[i].from.x, all[i].from.x);
}

TEST(ClipToBox, KeepsThePartInsideAndDropsWhatMissesIt) {
    const WorldBox box;
    Segment across{{-100, 0}, {100, 0}};
    ASSERT_TRUE(ClipToBox(across, box));
    // Clipping keeps the drag's direction, so the start lands on the left side.
    EXPECT_FLOAT_EQ(across.from.x, box.left);
    EXPECT_FLOAT_EQ(across.to.x, box.right);
    Segment inside{{1, 1}, {2, 3}};
    ASSERT_TRUE(ClipToBox(inside, box));
    EXPECT_FLOAT_EQ(inside.to.y, 3.0f);
    Segment outside{{30, 0}, {40, 10}};
    EXPECT_FALSE(ClipToBox(outside, box));
}

}  // namespace
}  // namespace tools
