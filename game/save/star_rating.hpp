#pragma once

namespace game {

// A clear earns one to three stars; the store, the panels and the grid all cap at this.
inline constexpr int kMostStars = 3;

// Stars for a clear: the cuts left after the last counted cut against the budget's high-water
// mark, in integer steps of a third. Budgets of two or fewer leave no room to rate, so they
// always earn three.
int RateStars(int totalOpportunities, int curOpportunities);

}  // namespace game
