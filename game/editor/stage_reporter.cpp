/*
 * Lets the player report the stage on view and remembers which stages were reported. OfferFor sets
 * the stage and shows the button once the server's answer names another author; Report sends a
 * reason, and success adds the stage to the reported set, which keeps the button hidden from then
 * on. OfferFor has to run first, as Report does nothing without a stage ID. Both answers come back
 * through callbacks that check the component still exists before using it.
 */
#include "game/editor/stage_reporter.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/system_language.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/player_stage_calls.hpp"

namespace game {

namespace {

constexpr float kToastFadeSeconds = 0.4f;
constexpr float kToastHoldSeconds = 2.5f;

// A type of its own, so that the per-runtime value is not shared with some other set of strings.
struct Reported {
    std::set<std::string> ids;
};

std::set<std::string>& ReportedIDs() {
    return engine::RuntimeLocal<Reported>().ids;
}

}  // namespace

bool StageReporter::AlreadyReported(const std::string& stageID) {
    return ReportedIDs().count(stageID) > 0;
}

void StageReporter::Awake() {
    Instance = this;
}

void StageReporter::OfferFor(const std::string& stageID) {
    stageID_ = stageID;
    // Hidden before anything else, so every early return and every failed request leaves no button
    // over from the previous stage.
    if (reportButton) reportButton->SetActive(false);
    if (stageID.empty() || AlreadyReported(stageID)) return;
    const auto& user = OnlineConnection::CurrentUser();
    if (!user) return;
    // The record names its author; the player's own stage has nothing to report.
    const std::string me = user->objectId;
    engine::Ref<StageReporter> self = this;
    OnlineConnection::Send("GET", "/v1/stages/" + backend::EncodeQueryValue(stageID), nullptr,
                           [self, stageID, me](const OnlineAnswer& answer) {
                               // If OfferFor moved on to another stage while this request was
                               // under way, the late answer must not show the button for it.
                               if (!self || self->stageID_ != stageID || !answer.ok()) return;
                               // The test for an object comes first because value() throws on
                               // other JSON types. A record without userObjectID gives an empty
                               // string and so counts as someone else's.
                               const bool others = answer.json.is_object() &&
                                                   answer.json.value("userObjectID", std::string()) != me;
                               if (others && self->reportButton) self->reportButton->SetActive(true);
                           });
}

void StageReporter::OpenReasons() {
    if (problemText) problemText->setText("");
    if (reasonPanel) reasonPanel->SetActive(true);
}

void StageReporter::CloseReasons() {
    if (reasonPanel) reasonPanel->SetActive(false);
}

void StageReporter::Report(std::string_view reason) {
    // A second choice made while a report is under way is dropped, so a stage is not sent twice.
    if (sending_ || stageID_.empty()) return;
    sending_ = true;
    if (problemText) problemText->setText("");
    engine::Ref<StageReporter> self = this;
    // Copied because stageID_ may change before the answer comes; the set must receive the ID that
    // was sent.
    const std::string id = stageID_;
    PlayerStageCalls::ReportStage(id, reason, [self, id](const OnlineAnswer& answer) {
        if (!self) return;
        // Cleared before the result is looked at, so that a failed report can be tried again.
        self->sending_ = false;
        if (!answer.ok()) {
            const bool japanese = engine::systemLanguage() == engine::SystemLanguage::Japanese;
            if (self->problemText)
                self->problemText->setText(japanese ? "送れませんでした。もう一度お試しください。"
                                                    : "The report could not be sent. Please try again.");
            return;
        }
        engine::Log::Info("reported " + id);
        ReportedIDs().insert(id);
        self->CloseReasons();
        if (self->reportButton) self->reportButton->SetActive(false);
        self->ShowThanks();
    });
}

void StageReporter::ShowThanks() {
    engine::CanvasGroup* group = thanksToast.get();
    if (!group) return;
    group->gameObject().SetActive(true);
    group->transform().SetAsLastSibling();
    // The tweens outlive this call, so their functions hold a Ref and do nothing once the toast is
    // gone.
    engine::Ref<engine::CanvasGroup> fade = group;
    auto alpha = [fade] { return fade ? fade->alpha() : 0.0f; };
    auto setAlpha = [fade](float a) {
        if (fade) fade->setAlpha(a);
    };
    // Starts from invisible even if an earlier toast left another alpha. In all it takes 0.4 + 2.5
    // + 0.4 = 3.3 seconds.
    group->setAlpha(0.0f);
    // On real time: the stage may be in slow motion while it reads.
    engine::Sequence::Create()
        .Append(engine::Tween::Float(*group, alpha, setAlpha, 1.0f, kToastFadeSeconds))
        .AppendInterval(kToastHoldSeconds)
        .Append(engine::Tween::Float(*group, alpha, setAlpha, 0.0f, kToastFadeSeconds))
        .SetUpdate(true);
}

}  // namespace game
