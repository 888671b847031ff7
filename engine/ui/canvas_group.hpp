#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

class GameObject;

// Settings for a whole subtree of UI: its opacity multiplies with that of enclosing groups,
// and either switch turned off anywhere above an element turns it off for the element.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    // Whether buttons and fields below accept input.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    // Whether the elements below catch touches at all; when off, touches reach what is behind.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    // False when an enabled group on the object or any parent turns interaction off.
    static bool AllowsInteraction(const GameObject& object);

    void Describe(nlohmann::json& fields) const override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
