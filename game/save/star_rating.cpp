/*
 * Turns cuts left into stars: of a budget of 10, 6 earn three, 4 two, 3 one.
 */
#include "game/save/star_rating.hpp"

namespace game {

int RateStars(int totalOpportunities, int curOpportunities) {
    if (totalOpportunities <= 2) return kMostStars;
    if (curOpportunities >= (2 * totalOpportunities) / 3) return kMostStars;
    if (curOpportunities > totalOpportunities / 3) return 2;
    return 1;
}

}  // namespace game
