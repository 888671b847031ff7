#include "game/scenes/prefabs/buttons.hpp"

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/button_script.hpp"
#include "game/scenes/prefabs/panel_parts.hpp"

namespace game {
namespace {

using panel_parts::IconButton;
using panel_parts::Label;
using panel_parts::Picture;

// Rows of the 1080 x 1920 design: the counts and the ways out along the top, help and the way on
// along the bottom, clear of the stage in between.
constexpr float kTopRow = 830.0f;
constexpr float kBottomRow = -820.0f;
constexpr float kOuterColumn = 430.0f;
constexpr float kInnerColumn = 220.0f;

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("Buttons", parent);
    engine::RectTransform::Of(*root).StretchToParent();
    auto* bar = root->AddComponent<ButtonScript>();
    engine::Ref<ButtonScript> script = bar;
    engine::Transform& inside = root->transform();

    auto button = [&](const char* name, const char* icon, engine::Vector2 position,
                      void (ButtonScript::*action)()) {
        return &IconButton(name, inside, icon, position, [script, action] {
                    if (script) (script.get()->*action)();
                })->gameObject();
    };
    bar->button_quit = button("Home", "art/icon_home.svg", {-kOuterColumn, kTopRow}, &ButtonScript::Home);
    button("Back", "art/icon_back.svg", {-kInnerColumn, kTopRow}, &ButtonScript::Back);
    bar->button_retry = button("Retry", "art/icon_retry.svg", {kOuterColumn, kTopRow}, &ButtonScript::Reset);
    bar->button_hint = button("Hint", "art/icon_hint.svg", {-kOuterColumn, kBottomRow}, &ButtonScript::Hint);
    engine::Transform& hint = bar->button_hint->transform();
    bar->remainHintText = Label("RemainHint", hint, "1", {70, 70}, {120, 70}, 52);
    bar->infinityModeImage = &Label("Infinity", hint, "∞", {70, 70}, {120, 70}, 64)->gameObject();
    bar->infinityModeImage->SetActive(false);
    bar->button_next = button("Next", "art/icon_next.svg", {kOuterColumn, kBottomRow}, &ButtonScript::Next);

    bar->remainCutText = Label("RemainCut", inside, "0", {0, kTopRow}, {260, 160}, 120);
    engine::Transform& hearts =
        Picture("Hearts", inside, "art/heart.svg", {kInnerColumn - 30, kTopRow}, {90, 90})->transform();
    bar->heartAmountText = Label("Amount", hearts, "0", {80, 0}, {100, 90}, 64);
    return root;
}

}  // namespace

void RegisterButtons() {
    engine::Resources::Register("Prefabs/Buttons", Build);
}

}  // namespace game
