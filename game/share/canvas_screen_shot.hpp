#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// The screenshot card: after a clear it slides in at a corner with the picture of the clear; a
// tap shares the cleared stage, dragging it out of its corner sends it away. One card lives across
// scene loads, and it is put away whenever a scene starts, so a card never outlives its stage.
class CanvasScreenShot : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<CanvasScreenShot> Instance;
    // Before the card slides in: the clear panel has the player's attention first.
    static constexpr float kOpenDelaySeconds = 3.0f;
    static constexpr float kMoveSeconds = 0.5f;

    engine::Ref<engine::Image> scShoImage;
    // The card, and the two places it moves between; each a placed object whose transform counts.
    engine::Ref<engine::GameObject> scshoBackTra;
    engine::Ref<engine::GameObject> opendTra;
    engine::Ref<engine::GameObject> closedTra;
    engine::Ref<engine::GameObject> buttonClose;
    bool IsClosing = false;

    void ChangeScSho(std::shared_ptr<engine::Sprite> sp2);
    void Close();
    // Open, or on its way there.
    bool IsOpen() const { return open_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ChangeScShoRoutine(std::shared_ptr<engine::Sprite> picture);
    void MoveTo(const engine::Transform& place, std::function<void()> done);
    // Straight to the closed place, the picture dropped, any opening called off.
    void PutAway();

    engine::RoutineHandle opening_;
    bool open_ = false;
    int sceneListener_ = 0;
};

}  // namespace game
