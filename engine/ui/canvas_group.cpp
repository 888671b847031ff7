/*
 * Holds the group's clamped opacity and answers, by walking up the parents, whether an object may
 * be interacted with.
 */
#include "engine/ui/canvas_group.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/math/mathf.hpp"

namespace engine {

void CanvasGroup::setAlpha(float alpha) {
    // Clamping keeps the product of nested alphas within 0 to 1.
    alpha_ = Mathf::Clamp01(alpha);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            // Disabled groups are passed over, and one enabled group that refuses outweighs those
            // that allow.
            if (group->enabled() && !group->interactable()) return false;
        }
    }
    return true;
}

void CanvasGroup::Describe(nlohmann::json& fields) const {
    fields["alpha"] = alpha_;
    fields["interactable"] = interactable_;
    fields["blocksRaycasts"] = blocksRaycasts_;
}

}  // namespace engine
