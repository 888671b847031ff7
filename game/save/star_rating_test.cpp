#include "game/save/star_rating.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

struct StarCase {
    int total;
    int left;
    int stars;
};

// Every row of the rating table, plus the edges of each third.
TEST(StarRating, RateByCutsLeftAgainstTheBudget) {
    const std::vector<StarCase> cases = {
        {0, 0, 3},  {1, 0, 3},  {2, 0, 3},  {2, 2, 3},                         // budgets of 2 or less
        {3, 0, 1},  {3, 1, 1},  {3, 2, 3},  {3, 3, 3},                         // 2/3 = 0 is never beaten
        {4, 0, 1},  {4, 1, 1},  {4, 2, 3},  {4, 4, 3},                         //
        {5, 0, 1},  {5, 1, 1},  {5, 2, 2},  {5, 3, 3},  {5, 5, 3},             //
        {6, 0, 1},  {6, 2, 1},  {6, 3, 2},  {6, 4, 3},                         //
        {9, 0, 1},  {9, 3, 1},  {9, 4, 2},  {9, 5, 2},  {9, 6, 3}, {9, 9, 3},  //
        {10, 3, 1}, {10, 4, 2}, {10, 5, 2}, {10, 6, 3},                        // 20/3 = 6, 10/3 = 3
    };
    for (const StarCase& c : cases) {
        EXPECT_EQ(RateStars(c.total, c.left), c.stars) << "budget " << c.total << ", " << c.left << " left";
    }
}

}  // namespace
}  // namespace game
