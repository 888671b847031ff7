#include "game/scenes/start_scene.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/loop_type.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/stage_file.hpp"
#include "game/play/ball.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/play/start_scene_manager.hpp"
#include "game/scenes/prefabs/title_logo.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/text_localizer.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Far enough below the view (70 units tall) that the highest content, the title, has left it.
constexpr float kSlideToY = -90.0f;
// World points: the title over the stage, the line under its floor.
constexpr Vector2 kLogoPoint{0.0f, 23.0f};
constexpr Vector2 kCaptionPoint{0.0f, -26.0f};
constexpr float kLogoBreath = 1.03f;
constexpr float kLogoBreathSeconds = 1.6f;
// Sizes in canvas units, on the 720 x 1280 reference.
constexpr Vector2 kCaptionSize{680.0f, 90.0f};
constexpr int kCaptionFontSize = 40;
constexpr Vector2 kFingerSize{96.0f, 120.0f};
// The fingertip on the hand art (160 x 200, tip at 80, 8 from the top).
constexpr Vector2 kFingertip{0.5f, 0.96f};
constexpr float kStrokeSeconds = 1.1f;
constexpr float kStrokeRestSeconds = 0.5f;

const engine::Color kInk = engine::Color::FromBytes(0x7A, 0x52, 0x30);

// Holds a UI element over a world point, moved as far as the leader has moved: the stage's
// world and the canvas scale apart on screens of other shapes, and the title belongs with the
// stage it stands over.
class PinnedInWorld : public engine::Behaviour {
public:
    Vector2 point;
    engine::Ref<GameObject> leader;

protected:
    void LateUpdate() override {
        const float lead = leader ? leader->transform().position().y : 0.0f;
        transform().setPosition({point.x, point.y + lead, transform().position().z});
    }
};

// The hand draws the first cut, fingertip first, then rests a moment and starts again.
class HandStroke : public engine::Behaviour {
public:
    Vector2 from;
    Vector2 to;

protected:
    void OnEnable() override { elapsed_ = 0.0f; }
    void LateUpdate() override {
        elapsed_ = std::fmod(elapsed_ + engine::Time::deltaTime(), kStrokeSeconds + kStrokeRestSeconds);
        const float t =
            engine::ApplyEase(engine::Ease::InOutSine, engine::Mathf::Clamp01(elapsed_ / kStrokeSeconds));
        const Vector2 at = from + (to - from) * t;
        transform().setPosition({at.x, at.y, transform().position().z});
    }

private:
    float elapsed_ = 0.0f;
};

// On the start screen the balls' meeting is a greeting, not a clear: both smile and pop.
class BallsGreet : public engine::Behaviour {
protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        if (greeted_ || collision.gameObject().name() != "Ball_B") return;
        greeted_ = true;
        Smile(gameObject(), "art/ball_a_happy.svg");
        Smile(collision.gameObject(), "art/ball_b_happy.svg");
        if (SEManager::Instance && SEManager::Instance->Pon) SEManager::Instance->Pon->Play();
    }

private:
    static void Smile(GameObject& ball, const std::string& art) {
        auto* renderer = ball.GetComponent<engine::SpriteRenderer>();
        if (!renderer || !renderer->sprite()) return;
        const std::shared_ptr<engine::Sprite> face = renderer->sprite();
        renderer->setSprite(engine::Sprite::Load(art, face->pixelsPerUnit(), face->pivot()));
    }

    bool greeted_ = false;
};

// With no stage to cut, or no hint of the cut, a tap moves the start screen on, so the player is
// never stuck here. A tap never cuts, so it does not stand in a cut's way.
class TapToSlide : public engine::Behaviour {
protected:
    void Update() override {
        if (!engine::Input::GetMouseButtonUp(0) || !StartSceneManager::Instance) return;
        if (GameObject* hint = GameObject::Find("Canvas/Hand")) engine::Destroy(hint);
        StartSceneManager::Instance->MoveCutStartUnder();
    }
};

engine::RectTransform& Place(GameObject& object, Vector2 position, Vector2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return rect;
}

engine::Text* Caption(engine::Transform& parent, const char* english, const char* japanese) {
    GameObject* object = GameObject::Create("Caption", &parent);
    Place(*object, {0.0f, 0.0f}, kCaptionSize);
    object->AddComponent<PinnedInWorld>()->point = kCaptionPoint;
    auto* text = object->AddComponent<engine::Text>();
    text->setText(english);
    text->setFontSize(kCaptionFontSize);
    text->setColor(kInk);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    auto* words = object->AddComponent<TextLocalizer>();
    words->English = english;
    words->Japanese = japanese;
    // A slow breath, so the line reads as an invitation rather than a notice.
    engine::Ref<engine::Text> label = text;
    engine::Tween::Fade(
        *text, [label] { return label ? label->color() : engine::Color::white(); },
        [label](engine::Color c) {
            if (label) label->setColor(c);
        },
        0.55f, 1.2f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    return text;
}

// "Canvas/Hand": the finger tracing the cut and the line under it; the stage play manager hides
// it while the finger is down and removes it at the first counted cut.
GameObject* MakeHint(engine::Transform& canvas, const StageFile& file, bool tapToStart) {
    GameObject* hint = GameObject::Create("Hand", &canvas);
    engine::RectTransform::Of(*hint).StretchToParent();
    if (tapToStart) {
        Caption(hint->transform(), "Tap to start", "タップしてスタート");
        return hint;
    }
    GameObject* finger = GameObject::Create("Finger", &hint->transform());
    Place(*finger, {0.0f, 0.0f}, kFingerSize).setPivot(kFingertip);
    auto* image = finger->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load("art/hand.svg"));
    image->setRaycastTarget(false);
    auto* stroke = finger->AddComponent<HandStroke>();
    stroke->from = file.hint.front().from;
    stroke->to = file.hint.front().to;
    Caption(hint->transform(), "Swipe across the plank to start", "指でなぞって板を切ろう");
    return hint;
}

void MakeLogo(engine::Transform& canvas, GameObject& slider) {
    GameObject* logo = BuildTitleLogo(canvas);
    if (!logo) return;
    auto* pin = logo->AddComponent<PinnedInWorld>();
    pin->point = kLogoPoint;
    pin->leader = &slider;
    engine::Tween::Scale(logo->transform(), kLogoBreath, kLogoBreathSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// The start screen's balls only greet each other: no stars, no stored clear, no clear panel.
void MakeBallsGreet() {
    GameObject* ballA = GameObject::Find("StageObjects/Balls/Ball_A");
    if (!ballA) return;
    if (auto* clear = ballA->GetComponent<Ball>()) engine::Destroy(clear);
    ballA->AddComponent<BallsGreet>();
}

}  // namespace

void BuildStartScene(engine::Scene&) {
    const StageFile file = ReadStageFile(StageFolder() + "/Start.json");
    BuildStageScene(file);

    // Nothing falls out of the start screen into a fail panel: what drops leaves with the slide.
    if (GameObject* edge = GameObject::Find("UnderEdge")) edge->SetActive(false);
    MakeBallsGreet();

    // The world content slides as one, the pieces of a cut with it (they take their whole
    // object's place); the background stays, as the home screen has the same.
    GameObject* slider = GameObject::Create("CutStartUnder");
    if (GameObject* objects = GameObject::Find("StageObjects"))
        objects->transform().SetParent(&slider->transform());
    GameObject* target = GameObject::Create("Position2");
    target->transform().setPosition({0.0f, kSlideToY, 0.0f});

    auto* start = GameObject::Create("StartSceneManager")->AddComponent<StartSceneManager>();
    start->cutStartUnder = slider;
    start->position2 = target;

    const bool tapToStart = file.objects.empty() || file.hint.empty();
    if (GameObject* canvas = GameObject::Find("Canvas")) {
        MakeLogo(canvas->transform(), *slider);
        GameObject* hint = MakeHint(canvas->transform(), file, tapToStart);
        GameObject* managerObject = GameObject::Find("Cleaver2DDemoManager");
        if (auto* manager = managerObject ? managerObject->GetComponent<Cleaver2DDemoManager>() : nullptr) {
            manager->IsStartScene = true;
            // The hand shows between gestures until the first counted cut, as in a tutorial.
            manager->isFirstScene = true;
            manager->hand = hint;
        }
    }
    if (tapToStart) {
        engine::Log::Warning(file.name + " gives the start screen no stage or no hint; a tap goes on");
        start->gameObject().AddComponent<TapToSlide>();
    }
}

}  // namespace game
