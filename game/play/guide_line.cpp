/*
 * Keeps two world points and lays the object's sprite along the segment between them, recomputing
 * position, rotation and x scale whenever either point is set.
 */
#include "game/play/guide_line.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

void GuideLine::SetPosition(int index, engine::Vector3 world) {
    // An index other than 0 or 1 throws here, before the layout is touched.
    points_.at(index) = world;
    Layout();
}

void GuideLine::Layout() {
    const engine::Vector3 from = points_[0];
    const engine::Vector3 to = points_[1];
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);

    engine::Transform& t = transform();
    // The object keeps its own z, so moving the points does not change its depth.
    t.setPosition({(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, t.position().z});
    // A point-long line keeps its last direction instead of snapping to the x axis.
    if (length > 0.0f) t.setRotation(std::atan2(dy, dx) * engine::Mathf::Rad2Deg);

    float artLength = 1.0f;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
        renderer && renderer->sprite()) {
        artLength = renderer->sprite()->bounds().width;
    }
    const float parentScale = t.parent() ? t.parent()->lossyScale().x : 1.0f;
    engine::Vector3 scale = t.localScale();
    // The parent's scale is divided out so the line's world length comes out right: a length of 6
    // with art 2 wide under a parent scaled 1.5 gives 6 / (2 * 1.5) = 2. A zero width or parent
    // scale collapses the line instead of dividing by zero.
    scale.x = artLength > 0.0f && parentScale != 0.0f ? length / (artLength * parentScale) : 0.0f;
    t.setLocalScale(scale);
}

void GuideLine::Describe(nlohmann::json& fields) const {
    for (size_t i = 0; i < points_.size(); ++i) {
        fields["points"][i] = {points_[i].x, points_[i].y};
    }
}

}  // namespace game
