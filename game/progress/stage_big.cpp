#include "game/progress/stage_big.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"

namespace game {
namespace {

constexpr float kLargest = 1.3f;
constexpr float kSmallestShare = 0.4f;
// World units from the middle at which a tile would shrink to nothing.
constexpr float kFalloff = 100.0f;

}  // namespace

void StageBig::Update() {
    const float x = transform().position().x;
    const float scale = kLargest * std::max(kSmallestShare, 1.0f - std::fabs(x) / kFalloff);
    transform().setLocalScale({scale, scale, scale});
}

}  // namespace game
