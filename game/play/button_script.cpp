#include "game/play/button_script.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/text.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/progress/level_lock_checker.hpp"
#include "game/progress/player_data.hpp"
#include "game/progress/pref_keys.hpp"
#include "game/shell/fade_manager.hpp"

namespace game {
namespace {

bool Fading() {
    FadeManager* fade = FadeManager::Instance();
    return fade && fade->isFading;
}

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (object) object->SetActive(false);
}

}  // namespace

void ButtonScript::Start() {
    if (LevelLockChecker::IsUpsideDown()) Hide(button_hint);
    if (remainHintText) UpdateHint(ReadPref(pref_keys::kRemainHint));
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (manager && manager->inEditor) {
        Hide(button_quit);
        Hide(button_next);
        Hide(button_hint);
    }
    RefreshHeartText();
}

void ButtonScript::Reset() {
    if (Fading()) {
        engine::Log::Info("今Fadingなのでノーカン");
        return;
    }
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->ResetScene();
}

void ButtonScript::Next() {
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->NextScene();
}

void ButtonScript::Back() {
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->BackScene();
}

void ButtonScript::Home() {
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->HomeScene();
}

// Buying and revealing the hint belongs to the hint menu, which opens from here once it exists.
void ButtonScript::Hint() {
    engine::Log::Info("Hint");
}

void ButtonScript::UpdateText(int possibleCount) {
    if (remainCutText) remainCutText->setText(std::to_string(possibleCount));
}

void ButtonScript::UpdateHint(int remainHint) {
    if (!remainHintText) return;
    remainHintText->setText(std::to_string(remainHint));
    if (remainHint > kInfiniteHints) InfinityMode();
}

// The marker stands in for the count.
void ButtonScript::InfinityMode() {
    if (!infinityModeImage) return;
    infinityModeImage->SetActive(true);
    remainHintText->gameObject().SetActive(false);
}

void ButtonScript::RefreshHeartText() {
    if (heartAmountText) heartAmountText->setText(std::to_string(PlayerData::GetCoinsAmount()));
}

void ButtonScript::CantCutAction() {
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (manager && !manager->inEditor && !isOver) {
        isOver = true;
        StartCoroutine(ShowFailedOverLater());
    }
    if (!remainCutText) return;
    // z stays 1: a flat scale would leave the text's transform without an inverse.
    engine::Transform& target = remainCutText->transform();
    engine::Sequence::Create()
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 1.4f, 1.0f}, kPulseStepSeconds))
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 0.8f, 1.0f}, kPulseStepSeconds))
        .Append(engine::Tween::Scale(target, engine::Vector3{1.0f, 1.0f, 1.0f}, kPulseStepSeconds));
}

engine::Routine ButtonScript::ShowFailedOverLater() {
    co_await engine::WaitForSeconds{kFailDelaySeconds};
    if (Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get()) manager->ShowFailedOver();
}

void ButtonScript::Describe(nlohmann::json& fields) const {
    fields["isOver"] = isOver;
    if (remainCutText) fields["remainCut"] = remainCutText->text();
    if (heartAmountText) fields["hearts"] = heartAmountText->text();
}

}  // namespace game
