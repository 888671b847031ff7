/*
 * Runs a stage's button bar by passing presses to the current Cleaver2DDemoManager and showing the
 * counts of cuts, hints and hearts. Handlers fetch the manager when they need it and do nothing
 * with it when there is none. Reactions that come later, such as the fail panel, the centre retry
 * and the spinning retry's reset, are coroutines that fetch the manager again after their wait. A
 * review request may park its continuation in afterReview_, which the panel's buttons run and the
 * back key drops. The free functions at the end reach the bar through the manager's buttonScript.
 */
#include "game/play/button_script.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/review_manager.hpp"
#include "game/rewards/skin_changer_manager.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/fade_manager.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// The stages after which a review is asked for, once each.
constexpr std::array<std::string_view, 4> kReviewStages{"6", "21", "47", "119"};

// No fade manager counts as not fading, so a retry still works in a scene without one.
bool Fading() {
    FadeManager* fade = FadeManager::Instance();
    return fade && fade->isFading;
}

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(false);
}

// Looks at the object's own active flag, so an inactive parent does not make an open panel count
// as closed.
bool Showing(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// May be null, so callers test the result before using it.
Cleaver2DDemoManager* Manager() {
    return Cleaver2DDemoManager::Instance.get();
}

}  // namespace

// This method hides buttons and shows none, so the conditions add up and their order does not
// matter.
void ButtonScript::Start() {
    if (LevelLockChecker::IsUpsideDown()) Hide(button_hint);
    if (remainHintText) UpdateHint(ReadPref(pref_keys::kRemainHint));
    Cleaver2DDemoManager* manager = Manager();
    if (manager && manager->isPlayerStage) Hide(button_next);
    // In the editor the hint button survives only if the stage has a player stage ID and the
    // checks above left it alone.
    if (manager && manager->inEditor) {
        Hide(button_quit);
        Hide(button_next);
        // A published stage offers the hint its author's proved solution gives.
        if (manager->playerStageID.empty()) Hide(button_hint);
        Hide(button_skin);
        Hide(button_share);
    }
    // A skin button with no menu behind it would do nothing.
    if (!skinMenu) Hide(button_skin);
    RefreshHeartText();
}

void ButtonScript::Reset() {
    if (Fading()) {
        engine::Log::Info("今Fadingなのでノーカン");
        return;
    }
    // The editor's test play restarts without one.
    Cleaver2DDemoManager* manager = Manager();
    // The ad is requested before the reset. A press dropped by the fade check above requests none.
    if (manager && !manager->inEditor) AdsShowManager::RequestOverScreenAds();
    if (manager) manager->ResetScene();
}

void ButtonScript::Next() {
    if (Cleaver2DDemoManager* manager = Manager()) manager->NextScene();
}

void ButtonScript::Next2() {
    if (Cleaver2DDemoManager* manager = Manager()) manager->NextScene2();
}

void ButtonScript::Back() {
    if (Cleaver2DDemoManager* manager = Manager()) manager->BackScene();
}

void ButtonScript::Home() {
    if (Cleaver2DDemoManager* manager = Manager()) manager->HomeScene();
}

void ButtonScript::Hint() {
    engine::Log::Info("Hint");
    if (Cleaver2DDemoManager* manager = Manager()) manager->HintButton();
}

void ButtonScript::SkinMenuOpen() {
    // Returning here also keeps the manager from being told that a menu is open.
    if (!skinMenu) {
        engine::Log::Info("skinMenu がない");
        return;
    }
    skinMenu->SetActive(true);
    if (SkinChangerManager* skins = SkinChangerManager::Instance()) {
        skins->ContentMove();
        // Seen: the badge on the skin button has done its work.
        if (skins->alert) skins->alert->SetActive(false);
    }
    if (Cleaver2DDemoManager* manager = Manager()) manager->SkinMenuOpen();
}

// The manager is told even if the menu is absent or already hidden.
void ButtonScript::SkinMenuClose() {
    if (skinMenu) skinMenu->SetActive(false);
    if (Cleaver2DDemoManager* manager = Manager()) manager->SkinMenuClose();
}

bool ButtonScript::EspCheck_InGame() {
    if (!Showing(skinMenu)) return true;
    SkinMenuClose();
    return false;
}

bool ButtonScript::HideReviewPanel() {
    if (!Showing(reviewPanel)) return false;
    reviewPanel->SetActive(false);
    // Dropping the stored continuation keeps a later close of the panel from running one that
    // belongs to this request.
    afterReview_ = {};
    return true;
}

// Zero and negative counts both take the second branch. Calls repeated while the centre button is
// hidden each start their own wait. The checks after the wait let the first one show the button
// and the others stop.
void ButtonScript::UpdateText(int possibleCount) {
    if (remainCutText) remainCutText->setText(std::to_string(possibleCount));
    if (possibleCount > 0) {
        Hide(button_retry_center);
    } else if (button_retry_center && !button_retry_center->activeSelf() &&
               gameObject().activeInHierarchy()) {
        StartCoroutine(ShowRetryCenterLater());
    }
}

// Checked again at the end: the stage may have cleared, or been given cuts, in the meantime.
engine::Routine ButtonScript::ShowRetryCenterLater() {
    co_await engine::WaitForSeconds{kRetryCenterDelaySeconds};
    Cleaver2DDemoManager* manager = Manager();
    if (!button_retry_center || !manager || manager->IsBallBumped || manager->isCutEnable) co_return;
    // An overlapping wait got here first; going on would shrink the visible button and pop it
    // again.
    if (button_retry_center->activeSelf()) co_return;
    // Not from zero: a flat scale would leave the button's transform without an inverse.
    engine::Transform& target = button_retry_center->transform();
    // The scale is set before activation, so the button appears at 60 percent and grows instead of
    // showing at full size first.
    target.setLocalScale({0.6f, 0.6f, 1.0f});
    button_retry_center->SetActive(true);
    engine::Tween::Scale(target, engine::Vector3{1.0f, 1.0f, 1.0f}, kRetryCenterPopSeconds)
        .SetEase(engine::Ease::OutBack);
}

void ButtonScript::UpdateHint(int remainHint) {
    if (!remainHintText) return;
    remainHintText->setText(std::to_string(remainHint));
    // The comparison is strict: 1000 is still shown as a number, 1001 brings the marker.
    if (remainHint > kInfiniteHints) InfinityMode();
}

// The marker stands in for the count.
void ButtonScript::InfinityMode() {
    // Without a marker image the number stays visible. remainHintText needs no test below because
    // UpdateHint, the one caller, has already returned if it is missing.
    if (!infinityModeImage) return;
    infinityModeImage->SetActive(true);
    remainHintText->gameObject().SetActive(false);
}

// Reads the stored amount, so a caller must change the balance before asking for a refresh.
void ButtonScript::RefreshHeartText() {
    if (heartAmountText) heartAmountText->setText(std::to_string(PlayerData::GetCoinsAmount()));
}

void ButtonScript::CantCutAction() {
    Cleaver2DDemoManager* manager = Manager();
    if (manager && !manager->inEditor && !isOver) {
        // Set before the wait starts, so further refused cuts during those three seconds pulse the
        // text without scheduling another panel. In the editor the flag stays false.
        isOver = true;
        StartCoroutine(ShowFailedOverLater());
    }
    if (!remainCutText) return;
    // z stays 1: a flat scale would leave the text's transform without an inverse.
    engine::Transform& target = remainCutText->transform();
    // Three steps of 0.2 seconds stretch the count to 1.4, squash it to 0.8 and return it to 1, so
    // one pulse lasts 0.6 seconds.
    engine::Sequence::Create()
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 1.4f, 1.0f}, kPulseStepSeconds))
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 0.8f, 1.0f}, kPulseStepSeconds))
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 1.0f, 1.0f}, kPulseStepSeconds));
}

engine::Routine ButtonScript::ShowFailedOverLater() {
    co_await engine::WaitForSeconds{kFailDelaySeconds};
    if (Cleaver2DDemoManager* manager = Manager()) manager->ShowFailedOver();
}

void ButtonScript::ShowHint() {
    if (SEManager* se = SEManager::Instance.get()) {
        if (se->Cutter) se->Cutter->Stop();
        if (se->ShowHint) se->ShowHint->Play();
    }
    if (!hintsObject) return;
    const std::string& scene = engine::SceneManager::GetActiveScene().name();
    for (engine::Transform* child : hintsObject->transform().children()) {
        // The match is by scene name, the same name SetHintLines gives the picture it creates.
        if (child->gameObject().name() == scene) child->gameObject().SetActive(true);
    }
}

void ButtonScript::SetHintLines(const std::vector<HintLine>& lines) {
    // The button's state follows the lines even when there is no hintsObject to hold a picture.
    if (button_hint) {
        if (auto* button = button_hint->GetComponent<engine::Button>())
            button->setInteractable(!lines.empty());
    }
    if (!hintsObject) return;
    const std::string& scene = engine::SceneManager::GetActiveScene().name();
    for (engine::Transform* child : hintsObject->transform().children()) {
        if (child->gameObject().name() == scene) engine::Destroy(&child->gameObject());
    }
    // With no lines the old picture is gone, no new one is made and the button is already
    // disabled.
    if (lines.empty()) return;
    engine::GameObject* picture = engine::GameObject::Create(scene, &hintsObject->transform());
    engine::RectTransform::Of(*picture).StretchToParent();
    picture->AddComponent<HintPicture>()->lines = lines;
    // The picture waits inactive until ShowHint turns it on.
    picture->SetActive(false);
}

void ButtonScript::ResettWithRotate(engine::GameObject* obj) {
    // The speed is restored before the isFirst test, so a repeated press does this much and
    // nothing more.
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale));
    if (!isFirst) return;
    isFirst = false;
    if (obj && obj->transform().childCount() > 0) {
        engine::Tween::LocalRotate(*obj->transform().GetChild(0), kRetrySpinDegrees, kRetrySpinSeconds);
    }
    if (SEManager* se = SEManager::Instance.get(); se && se->Makimodoshi) se->Makimodoshi->Play();
    StartCoroutine(ResetNextFrame());
}

// The fade is tested after the one-frame wait, not at the press. Unlike Reset, this path requests
// no ad.
engine::Routine ButtonScript::ResetNextFrame() {
    co_await engine::NextFrame{};
    if (Fading()) {
        engine::Log::Info("今Fadingなのでノーカン");
        co_return;
    }
    if (Cleaver2DDemoManager* manager = Manager()) manager->ResetScene();
}

void ButtonScript::pleaseReview() {
    pleaseReview({});
}

void ButtonScript::pleaseReview(std::function<void()> next) {
    const std::string& stage = LevelLockChecker::PreSceneName;
    const std::string key = pref_keys::ShowedPleaseReviewKey(stage);
    bool asks = false;
    for (std::string_view chosen : kReviewStages) asks = asks || stage == chosen;
    // For stage "21" the first call finds 0 and goes on to ask; a second call finds 1 and runs
    // next at once. Stage "22" is not in the list, so it goes straight on as well.
    if (!asks || engine::PlayerPrefs::GetInt(key, 0) != 0) {
        if (next) next();
        return;
    }
    // Stored before anything is shown, so the stage counts as asked whichever way the request
    // ends, even if the panel is missing.
    engine::PlayerPrefs::SetInt(key, 1);
    ReviewManager* review = engine::FindObjectOfType<ReviewManager>() ? ReviewManager::Instance() : nullptr;
    if (review && review->CanReviewInApp()) {
        review->RequestReview();
        // The way on does not wait for the outcome of the in-app request; only the panel below
        // holds it back.
        if (next) next();
        return;
    }
    if (!reviewPanel) {
        engine::Log::Info("reviewPanel がない");
        if (next) next();
        return;
    }
    afterReview_ = std::move(next);
    // Above everything else on the canvas, the clear panel included.
    engine::Transform& panel = reviewPanel->transform();
    if (engine::Transform* bar = transform().parent()) panel.SetParent(bar, false);
    panel.SetAsLastSibling();
    reviewPanel->SetActive(true);
}

void ButtonScript::ReviewRate() {
    OpenStore::OpenStorePage();
    CloseReviewPanel();
}

void ButtonScript::ReviewLater() {
    CloseReviewPanel();
}

void ButtonScript::CloseReviewPanel() {
    if (reviewPanel) reviewPanel->SetActive(false);
    // The member is emptied before the call, so a continuation that asks for another review can
    // store a new one without it being wiped afterwards.
    if (auto next = std::exchange(afterReview_, {})) next();
}

void ReviewThen(std::function<void()> next) {
    Cleaver2DDemoManager* manager = Manager();
    // Without a bar the continuation still runs, so the caller's way on is not lost.
    if (manager && manager->buttonScript) {
        manager->buttonScript->pleaseReview(std::move(next));
    } else if (next) {
        next();
    }
}

void RefreshBarHearts() {
    Cleaver2DDemoManager* manager = Manager();
    if (manager && manager->buttonScript) manager->buttonScript->RefreshHeartText();
}

bool EspCheck_InGameBar() {
    Cleaver2DDemoManager* manager = Manager();
    if (!manager || !manager->buttonScript) return true;
    ButtonScript& bar = *manager->buttonScript;
    // One press closes one thing. With both open, the first press closes the skin menu, the second
    // hides the review panel, and the third returns true.
    if (!bar.EspCheck_InGame()) return false;
    return !bar.HideReviewPanel();
}

void ButtonScript::Describe(nlohmann::json& fields) const {
    // The two flags are written unconditionally, the texts only if the bar has them.
    fields["isOver"] = isOver;
    fields["isFirst"] = isFirst;
    if (remainCutText) fields["remainCut"] = remainCutText->text();
    if (heartAmountText) fields["hearts"] = heartAmountText->text();
}

}  // namespace game
