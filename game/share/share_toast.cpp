/*
 * Builds a note on a canvas of its own, holds it, fades it and removes it. Show replaces a note
 * that is still up, creates the root with its panel and text and keeps it across scene loads.
 * Start then launches the coroutine that times the note and destroys the root with everything
 * under it.
 */
#include "game/share/share_toast.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {
namespace {

// Above the stage's canvas (2999) with its panels, and the screenshot card; under the iris.
constexpr int kToastOrder = 3300;

}  // namespace

void ShareToast::Show(const std::string& message) {
    // The old note is found by name, so this string must stay the same as the name given to the
    // root below.
    if (engine::GameObject* old = engine::GameObject::Find("ShareToast")) engine::Destroy(old);
    engine::GameObject* root = engine::GameObject::Create("ShareToast");
    root->AddComponent<engine::Canvas>()->setSortingOrder(kToastOrder);
    // The sizes below are in units of this 720 by 1280 layout, where a 660 wide panel leaves 30 on
    // either side.
    root->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720, 1280});
    // HoldThenFade fades the panel and its text together through this group.
    root->AddComponent<engine::CanvasGroup>();
    root->AddComponent<ShareToast>();
    // The title share reloads its scene while the note is still up.
    engine::DontDestroyOnLoad(root);

    engine::GameObject* panel = engine::GameObject::Create("Panel", &root->transform());
    engine::RectTransform& rect = engine::RectTransform::Of(*panel);
    // Under the bar's top row, clear of the clear panel's buttons.
    rect.setAnchorMin({0.5f, 1.0f});
    rect.setAnchorMax({0.5f, 1.0f});
    rect.setSizeDelta({660, 130});
    // With both anchors on the top centre, this offset places the panel 200 units below the top
    // edge.
    rect.setAnchoredPosition({0, -200});
    auto* back = panel->AddComponent<engine::Image>();
    back->setColor(engine::Color(0.12f, 0.1f, 0.08f, 0.85f));
    back->setRaycastTarget(false);

    engine::GameObject* words = engine::GameObject::Create("Text", &panel->transform());
    engine::RectTransform& wordsRect = engine::RectTransform::Of(*words);
    wordsRect.setSizeDelta({630, 120});
    auto* text = words->AddComponent<engine::Text>();
    text->setText(message);
    text->setFontSize(24);
    text->setColor(engine::Color(1, 1, 1, 1));
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
}

void ShareToast::Start() {
    StartCoroutine(HoldThenFade());
}

engine::Routine ShareToast::HoldThenFade() {
    co_await engine::WaitForSecondsRealtime{kHoldSeconds};
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    // Taken after the hold, so the fade starts from full opacity.
    const float start = engine::Time::unscaledTime();
    // t is the part of the fade that has passed: 0.25 seconds into a fade of 0.5 gives t = 0.5 and
    // an alpha of 0.5. Unscaled time keeps the game's slow-downs from stretching it. At t = 1 the
    // loop ends and the note is destroyed without a last alpha step.
    for (float t = 0.0f; t < 1.0f; t = (engine::Time::unscaledTime() - start) / kFadeSeconds) {
        if (group) group->setAlpha(1.0f - t);
        co_await engine::NextFrame{};
    }
    engine::Destroy(&gameObject());
}

}  // namespace game
