/*
 * Lets the pieces of one cut pass through each other for a short time. Apply gives each piece that
 * has a collider its own component, which holds the other colliders and the end time, and Update
 * later turns the collisions back on and removes the component.
 */
#include "game/slicing/fresh_cut.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"

namespace game {

void FreshCut::Apply(const std::vector<engine::Ref<engine::GameObject>>& pieces) {
    std::vector<engine::Collider2D*> colliders;
    for (const auto& piece : pieces) {
        if (!piece) continue;
        if (auto* collider = piece->GetComponent<engine::Collider2D>()) colliders.push_back(collider);
    }
    // A lone collider has no sibling to ignore, so it gets no component.
    if (colliders.size() < 2) return;
    for (size_t i = 0; i < colliders.size(); ++i) {
        auto* grace = colliders[i]->gameObject().AddComponent<FreshCut>();
        grace->until_ = engine::Time::time() + kGraceSeconds;
        for (size_t j = 0; j < colliders.size(); ++j) {
            if (j == i) continue;
            grace->siblings_.emplace_back(colliders[j]);
            // Each pair is switched off once, from its lower index: three colliders give 0-1, 0-2
            // and 1-2.
            if (j > i) engine::Physics2D::IgnoreCollision(*colliders[i], *colliders[j]);
        }
    }
}

void FreshCut::Update() {
    if (engine::Time::time() < until_) return;
    if (auto* mine = gameObject().GetComponent<engine::Collider2D>()) {
        for (const auto& sibling : siblings_) {
            if (sibling) engine::Physics2D::IgnoreCollision(*mine, *sibling, false);
        }
    }
    engine::Destroy(this);
}

void FreshCut::Describe(nlohmann::json& fields) const {
    fields["until"] = until_;
    fields["siblings"] = siblings_.size();
}

}  // namespace game
