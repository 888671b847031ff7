/*
 * Switches the faces of all registered video buttons together. Register adds a panel's face and
 * then has AdVideoButtonState set every face by whether a video is loaded; after that the ad
 * listener calls OnColors and OnGrays as videos arrive and are used up. Dead references are
 * dropped at each add and each switch, before the list is used.
 */
#include "game/rewards/gray.hpp"

#include <algorithm>

#include "game/rewards/ads_show_manager.hpp"

namespace game {

void Gray::Prune() {
    std::erase_if(objs, [](const engine::Ref<engine::GameObject>& face) { return !face; });
}

void Gray::Add(engine::GameObject* face) {
    Prune();
    if (!face) return;
    const bool known =
        std::any_of(objs.begin(), objs.end(),
                    [face](const engine::Ref<engine::GameObject>& o) { return o.get() == face; });
    if (!known) objs.emplace_back(face);
}

engine::GameObject* Gray::FaceOf(engine::GameObject& button) {
    // Only direct children are looked at, and the first match wins.
    for (engine::Transform* child : button.transform().children()) {
        if (child->gameObject().name() == "Face") return &child->gameObject();
    }
    return &button;
}

void Gray::Register(engine::GameObject* button) {
    Gray* gray = Instance.get();
    if (!gray || !button) return;
    gray->Add(FaceOf(*button));
    AdVideoButtonState::ButtonStatus();
}

void Gray::SetColored(bool colored) {
    Prune();
    for (const engine::Ref<engine::GameObject>& face : objs) face->SetActive(colored);
}

void Gray::OnColors() {
    if (Gray* gray = Instance.get()) gray->SetColored(true);
}

void Gray::OnGrays() {
    if (Gray* gray = Instance.get()) gray->SetColored(false);
}

void AdVideoButtonState::ButtonStatus() {
    AdsShowManager* scheduler = AdsShowManager::Instance.get();
    // In test mode the faces are left as they are, since an offer pays there without any video
    // being loaded.
    if (scheduler && scheduler->isTest) return;
    if (AdsShowManager::IsLoaded(AdsShowManager::kRewardedVideo)) {
        Gray::OnColors();
    } else {
        Gray::OnGrays();
    }
}

}  // namespace game
