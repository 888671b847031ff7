#include "game/rewards/reminder.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/rewards/log_util.hpp"

namespace game {

void Reminder::Awake() {
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) group->setAlpha(0.0f);
}

void Reminder::ShowReminder() {
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group || group->alpha() > 0.0f) return;
    // Over every panel the scene has opened since it was made: last under the canvas it is on.
    engine::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    if (top != &transform() && transform().parent() != top) transform().SetParent(top, false);
    transform().SetAsLastSibling();
    engine::Ref<engine::CanvasGroup> fade = group;
    auto alpha = [fade] { return fade ? fade->alpha() : 0.0f; };
    auto setAlpha = [fade](float a) {
        if (fade) fade->setAlpha(a);
    };
    // On real time: the stage may be in slow motion, or paused under a card, while it reads.
    engine::Sequence::Create()
        .Append(engine::Tween::Float(*group, alpha, setAlpha, 1.0f, kFadeSeconds))
        .AppendInterval(kHoldSeconds)
        .Append(engine::Tween::Float(*group, alpha, setAlpha, 0.0f, kFadeSeconds))
        .SetUpdate(true);
}

void Reminder::ShowFirst(bool noVideo) {
    for (Reminder* toast : engine::FindObjectsOfType<Reminder>()) {
        if (toast->isNoVideo == noVideo) {
            toast->ShowReminder();
            return;
        }
    }
    LogUtil::Debug(noVideo ? "no toast for: no video available" : "no toast for: not enough hearts");
}

void Reminder::ShowNotEnoughHearts() {
    LogUtil::Debug("ShowReminder");
    ShowFirst(false);
}

void Reminder::ShowNoVideo() {
    ShowFirst(true);
}

}  // namespace game
