/*
 * Builds the store keys that depend on a stage, skin or scroll view by joining a fixed prefix and
 * a name. The results are part of the save format, so a change in prefix, order or suffix would
 * make existing values unreachable.
 */
#include "game/save/pref_keys.hpp"

namespace game::pref_keys {
namespace {

// Adds no separator and checks nothing, so an empty name yields the bare prefix.
std::string Joined(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}

}  // namespace

std::string StatusKey(std::string_view stageName, bool upsideDown) {
    std::string key = Joined(kStatusPrefix, stageName);
    if (upsideDown) key += kUpsideDownSuffix;
    return key;
}

// Uses the plain decimal text without padding, so level 7 and stage name "7" share the key
// status7.
std::string StatusKey(int level, bool upsideDown) {
    return StatusKey(std::to_string(level), upsideDown);
}

std::string StarLevelKey(std::string_view stageName) {
    return Joined(kStarLevelPrefix, stageName);
}

std::string CurStarLevelKey(std::string_view stageName) {
    return Joined(kCurStarLevelPrefix, stageName);
}

std::string HaveHintKey(std::string_view stageName) {
    return Joined(kHaveHintPrefix, stageName);
}

std::string ShowedPleaseReviewKey(std::string_view stageName) {
    return Joined(kShowedPleaseReviewPrefix, stageName);
}

std::string BallStatusKey(int skinIndex) {
    return Joined(kBallStatusPrefix, std::to_string(skinIndex));
}

std::string ScrollRectXKey(std::string_view scrollViewName) {
    return Joined(kScrollRectXPrefix, scrollViewName);
}

}  // namespace game::pref_keys
