/*
 * Supplies the building blocks of whole screens, from camera and canvas down to labels and
 * buttons, plus the click sound and the scene change they share. Sizes are canvas units and are
 * used as given, with no design scale. A screen makes its canvas first and hangs the other pieces
 * under the transform it gets back. Sound and fade are looked up at the moment they are needed, so
 * a screen still works where they are not set up.
 */
#include "game/scenes/prefabs/screen_parts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/text_localizer.hpp"

namespace game::screen_parts {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Both anchors are the same point, so the size is the element's real size and the position is an
// offset from that point. Anchor {0.5, 1} with position {0, -80} puts it 80 units below the middle
// of the parent's top edge.
GameObject* Element(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                    Vector2 position, Vector2 size, int fontSize, Vector2 anchor) {
    auto* label = Element(name, parent, anchor, position, size)->AddComponent<engine::Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setColor(kInk);
    // A label often lies on a button; as a raycast target it would take the touch meant for the
    // button.
    label->setRaycastTarget(false);
    return label;
}

engine::Text* Words(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, Vector2 position, Vector2 size, int fontSize,
                    Vector2 anchor) {
    return &Localize(*Label(name, parent, english, position, size, fontSize, anchor), english, japanese);
}

// Silent when there is no sound manager or it has no click sound, so callers need no check of
// their own.
void PlayClick() {
    if (SEManager::Instance && SEManager::Instance->Click) SEManager::Instance->Click->Play();
}

engine::Button* MakeButton(const std::string& name, engine::Transform& parent, Vector2 anchor,
                           Vector2 position, Vector2 size, const std::string& english,
                           const std::string& japanese, std::function<void()> onClick, const char* art) {
    GameObject* object = Element(name, parent, anchor, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    // Sound and action share one listener. A button made without onClick therefore makes no sound
    // either, and a listener added to it later has to call PlayClick itself.
    if (onClick) {
        button->onClick.AddListener([onClick] {
            PlayClick();
            onClick();
        });
    }
    object->AddComponent<PointerEnterScript>();
    // Flat buttons get smaller words: a height of 89 gives 26, a height of 90 gives 30.
    const int fontSize = size.y < 90 ? 26 : 30;
    // Empty Japanese words choose the plain label; Words would hand the localizer an empty
    // translation to show.
    engine::Text* label = japanese.empty() ? Label("Label", object->transform(), english, {0, 4},
                                                   {size.x - 20, size.y - 16}, fontSize)
                                           : Words("Label", object->transform(), english, japanese, {0, 4},
                                                   {size.x - 20, size.y - 16}, fontSize);
    label->setColor(engine::Color::white());
    return button;
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->setTag("MainCamera");
    object->transform().setPosition({0, 0, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(35);
    camera->setBackgroundColor(kPaper);
}

engine::Transform& MakeCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720, 1280});
    // Made first, so that whatever is added to the canvas later draws over the paper.
    GameObject* background = GameObject::Create("BackGround", &object->transform());
    RectTransform::Of(*background).StretchToParent();
    auto* image = background->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load("art/background_paper.svg"));
    image->setRaycastTarget(false);
    return object->transform();
}

// Returns the dimming root and not the card, so showing or hiding the result affects both; the
// card is its child "Card". It covers the siblings that exist already, while those added to the
// canvas afterwards draw above it.
GameObject* Cover(const std::string& name, engine::Transform& canvas, Vector2 cardSize) {
    GameObject* root = GameObject::Create(name, &canvas);
    RectTransform::Of(*root).StretchToParent();
    auto* dim = root->AddComponent<engine::Image>();
    dim->setColor(engine::Color(0, 0, 0, 0.55f));
    GameObject* card = Element("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, cardSize);
    card->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/panel.svg"));
    return root;
}

// Chosen once, at the call: the result is a plain string that doesn't follow a later change of
// language.
std::string Localized(const std::string& english, const std::string& japanese) {
    return engine::systemLanguage() == engine::SystemLanguage::Japanese ? japanese : english;
}

void FadeTo(const std::string& scene) {
    // Without a registered fade the scene is loaded directly, so the change of screen still
    // happens.
    if (BackKeyRouting::handlers->fadeTo) {
        BackKeyRouting::handlers->fadeTo(scene, 0.1f);
    } else {
        engine::SceneManager::LoadScene(scene);
    }
}

void MakeSharedHelpers() {
    for (const char* prefab : {"Prefabs/FadeManager", "Prefabs/BGM", "Prefabs/SEManager"}) {
        // A prefab that isn't registered is skipped, and the screen comes up without it. Each call
        // makes new instances of those that are, so one call per screen is enough.
        if (engine::Resources::Exists(prefab)) engine::Resources::Instantiate(prefab);
    }
}

}  // namespace game::screen_parts
