#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

// The pieces of one cut start exactly face to face, and as hinged halves swing apart their inner
// corners would lock into each other (a real blade leaves a kerf between them). For a moment
// after the cut the pieces pass through each other; then they meet as usual.
class FreshCut : public engine::Behaviour {
public:
    // Game seconds the pieces of a cut ignore each other.
    static constexpr float kGraceSeconds = 0.3f;

    static void Apply(const std::vector<engine::Ref<engine::GameObject>>& pieces);

    void Update() override;
    void Describe(nlohmann::json& fields) const override;

private:
    std::vector<engine::Ref<engine::Collider2D>> siblings_;
    float until_ = 0.0f;
};

}  // namespace game
