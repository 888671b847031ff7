/*
 * Builds a title screen out of a camera, a logo sprite and a line of text, and leaves it on the
 * first tap. The tap handler sits on the camera object and polls the input once a frame. On a
 * release it asks the stored clear states for the stage to open, then loads that stage through the
 * fade if there is one, or directly if not. Escape is looked at first and quits instead.
 */
#include "game/scenes/title_placeholder.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/level_lock_checker.hpp"
#include "game/progress/pref_keys.hpp"
#include "game/shell/fade_manager.hpp"

namespace game {
namespace {

// The first stage the player has not cleared yet, so a tap on the title goes on from there.
std::string NextStageToPlay() {
    // Walks up from stage 1 and returns the first one whose stored state is not cleared: with 1
    // and 2 cleared the answer is "3". A number with no registered scene ends the search, so the
    // result can be loaded.
    for (int stage = 1; stage <= 120; ++stage) {
        const std::string name = std::to_string(stage);
        if (!engine::SceneManager::IsRegistered(name)) break;
        if (engine::PlayerPrefs::GetInt(pref_keys::StatusKey(stage, false)) != stage_status::kCleared)
            return name;
    }
    // Reached when the registered stages have all been cleared, or when there are none: play
    // starts over from the first.
    return "1";
}

class TapToPlay : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            engine::Application::Quit();
            return;
        }
        // After the first tap leaving_ stays set, so further taps during the fade cannot ask for a
        // second load.
        if (!engine::Input::GetMouseButtonUp(0) || leaving_) return;
        leaving_ = true;
        const std::string stage = NextStageToPlay();
        if (FadeManager* fade = FadeManager::Instance()) {
            fade->LoadLevel(stage, 0.5f);
        } else {
            engine::SceneManager::LoadScene(stage);
        }
    }

private:
    bool leaving_ = false;
};

}  // namespace

void BuildTitlePlaceholder(engine::Scene&) {
    using namespace engine;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the view's height, so the camera sees 70 units from bottom to
    // top.
    camera->setOrthographicSize(35);
    camera->setBackgroundColor(Color::FromBytes(0xF4, 0xEC, 0xDC));
    cameraObject->AddComponent<TapToPlay>();

    GameObject* title = GameObject::Create("Title");
    title->transform().setPosition({0, 12, 0});
    // At 20 pixels to the unit, art 400 pixels wide would span 20 world units.
    title->AddComponent<SpriteRenderer>()->setSprite(Sprite::Load("art/title.svg", 20.0f));

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->setReferenceResolution({720, 1280});
    GameObject* prompt = GameObject::Create("TapToPlay", &canvas->transform());
    RectTransform& rect = RectTransform::Of(*prompt);
    // Both anchors lie on one point, so the size below is taken as it stands and not added to a
    // stretched area. On a canvas 1280 high the point is 384 units above the bottom.
    rect.setAnchorMin({0.5f, 0.3f});
    rect.setAnchorMax({0.5f, 0.3f});
    rect.setSizeDelta({600, 80});
    auto* text = prompt->AddComponent<Text>();
    text->setText("Tap to play");
    text->setFontSize(44);
    text->setColor(Color::FromBytes(0x7a, 0x52, 0x30));
    text->setAlignment(TextAnchor::MiddleCenter);
}

}  // namespace game
