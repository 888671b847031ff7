/*
 * Builds the account screen in code and makes it loadable by name. The builder creates the shared
 * helpers, the camera and the canvas, then stores each widget in a TitleUIManager. Last it hands
 * that view and a UserAuth to a TitleStateManager, which drives the screen from then on. The one
 * press wired up here is Back, which fades to "UserStage".
 */
#include "game/scenes/online_scenes.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/online/title_state_manager.hpp"
#include "game/online/title_ui_manager.hpp"
#include "game/online/user_auth.hpp"
#include "game/scenes/prefabs/screen_parts.hpp"
#include "game/scenes/user_stage_scene.hpp"

namespace game {

using namespace screen_parts;
using engine::GameObject;
using engine::Vector2;

namespace {

// A field: its frame, the text typed, the placeholder shown while empty. A secret field shows a
// dot per character instead of the text.
engine::InputField* Field(const std::string& name, engine::Transform& parent, Vector2 position,
                          const std::string& english, const std::string& japanese, bool secret) {
    GameObject* object = Element(name, parent, {0.5f, 0.5f}, position, {560, 84});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/field.svg"));
    auto* field = object->AddComponent<engine::InputField>();
    // The limit follows the secret flag alone, so the ID and e-mail fields both stop at 24.
    field->setCharacterLimit(secret ? 128 : 24);
    engine::Text* typed = Label("Text", object->transform(), "", {0, 0}, {520, 70}, 32);
    engine::Text* placeholder =
        Words("Placeholder", object->transform(), english, japanese, {0, 0}, {520, 70}, 32);
    placeholder->setColor(engine::Color(kInk.r, kInk.g, kInk.b, 0.45f));
    field->setPlaceholder(placeholder);
    if (!secret) {
        field->setTextComponent(typed);
        return field;
    }
    // The field writes into a hidden text; the one shown has a dot for every character.
    engine::Text* hidden = Label("Hidden", object->transform(), "", {0, 0}, {520, 70}, 32);
    // Inactive, so the real text is kept for the field but not drawn.
    hidden->gameObject().SetActive(false);
    field->setTextComponent(hidden);
    // The listener holds a Ref and tests it, because the field may report a change after the dots'
    // text is gone.
    engine::Ref<engine::Text> shown = typed;
    field->onValueChanged.AddListener([shown](const std::string& text) {
        if (!shown) return;
        std::string dots;
        for (unsigned char c : text) {
            // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a character gets one
            // dot however many bytes it takes: "aé" is 61 C3 A9 and gives two dots.
            if ((c & 0xC0) != 0x80) dots += "•";
        }
        shown->setText(dots);
    });
    return field;
}

}  // namespace

void BuildAccountScene(engine::Scene&) {
    MakeSharedHelpers();
    MakeCamera();
    engine::Transform& ui = MakeCanvas();
    GameObject* managers = GameObject::Create("TitleManagers");
    auto* view = managers->AddComponent<TitleUIManager>();
    view->text_Title = Label("Title", ui, "Log In", {0, -160}, {640, 100}, 60, {0.5f, 1.0f});
    view->inputFIeld_ID = Field("ID", ui, {0, 260}, "Account ID", "アカウントID", false);
    view->inputFIeld_Pass = Field("Password", ui, {0, 150}, "Password", "パスワード", true);
    view->inputFIeld_Email =
        Field("Email", ui, {0, 40}, "E-mail (not sent)", "メール（送信されません）", false);
    // Lies at the same spot as the try-again line below, so only one of the two may be shown at a
    // time.
    view->gameObject_Conecting =
        &Words("Conecting", ui, "Connecting…", "通信中…", {0, -70}, {560, 60}, 32)->gameObject();
    view->text_TryAgain = Words("TryAgain", ui, "That did not work. Please try again.",
                                "うまくいきませんでした。もう一度お試しください。", {0, -70}, {640, 60}, 28);
    view->text_TryAgain->setColor(engine::Color::FromBytes(0xC0, 0x39, 0x2B));
    // This button and the next are made without a handler; their presses are bound later, and
    // their captions change with the mode.
    view->button_StartAuth =
        MakeButton("StartAuth", ui, {0.5f, 0.5f}, {0, -190}, {420, 112}, "Log In", "", nullptr);
    view->button_ChangeMode = MakeButton("ChangeMode", ui, {0.5f, 0.5f}, {0, -320}, {420, 100},
                                         "Create New Account", "", nullptr, "art/button_wide_blue.svg");
    MakeButton("Back", ui, {0.5f, 0.0f}, {0, 120}, {310, 100}, "Back", "もどる", [] { FadeTo("UserStage"); });

    auto* auth = GameObject::Create("UserAuth")->AddComponent<UserAuth>();
    // ui and auth are still unset while AddComponent runs, so code that needs them has to run
    // after the two assignments below.
    auto* state = managers->AddComponent<TitleStateManager>();
    state->ui = view;
    state->auth = auth;
}

void RegisterOnlineScenes(engine::Runtime& runtime) {
    RegisterUserStageScene(runtime);
    runtime.RegisterScene("Account", BuildAccountScene);
}

}  // namespace game
