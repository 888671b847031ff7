/*
 * Builds the iris that opens over a stage and an invisible cover that holds back touches
 * meanwhile. The root carries the drawn overlay and the HoleView that runs it for 0.8 seconds, and
 * the cover hangs below on a canvas of its own. Both use the same order above the stage, so what
 * is hidden cannot be pressed either.
 */
#include "game/scenes/prefabs/hole_view_prefab.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/iris_overlay.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/play/hole_view.hpp"

namespace game {
namespace {

// Above the stage's canvas, so the iris covers the button bar too.
constexpr int kOverlayOrder = 3500;

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("HoleView", parent);
    auto* iris = root->AddComponent<engine::IrisOverlay>();
    iris->setColor(engine::Color::FromBytes(0x3B, 0x2A, 0x1E));
    iris->setOverlayOrder(kOverlayOrder);
    auto* view = root->AddComponent<HoleView>();
    view->duration = 0.8f;
    // Quick to start, gentle at the end.
    view->customEasing = engine::EaseCurve{{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};

    // The cover needs its own canvas because the iris is not a UI image and cannot catch touches.
    engine::GameObject* blocker = engine::GameObject::Create("Blocker", &root->transform());
    blocker->AddComponent<engine::Canvas>()->setSortingOrder(kOverlayOrder);
    engine::GameObject* cover = engine::GameObject::Create("Cover", &blocker->transform());
    engine::RectTransform::Of(*cover).StretchToParent();
    // A fully clear image shows nothing but still counts as a touch target.
    cover->AddComponent<engine::Image>()->setColor(engine::Color::clear());
    return root;
}

}  // namespace

void RegisterHoleView() {
    engine::Resources::Register("Prefabs/HoleView", Build);
}

}  // namespace game
