/*
 * Polls the mouse and the play manager once per frame while enabled and turns each accepted press
 * and release into a cut, timed in frames since the recorder was enabled. On the first clear that
 * counts, it copies the cuts, the cut counts and the layout into the editor session and then saves
 * the draft from them. The flash is separate: a coroutine that fades images and touches none of
 * the recording state.
 */
#include "game/editor/test_play_recorder.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/stage_eddtor_manager.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"

namespace game {

namespace {

constexpr float kFirstFlashSeconds = 0.2f;
constexpr float kSecondFlashSeconds = 0.5f;
constexpr float kFirstFlashAlpha = 150.0f / 255.0f;
constexpr float kRestingAlpha = 100.0f / 255.0f;

}  // namespace

// Each enabling starts a fresh recording. pressFrame_ needs no reset, since a press writes it
// before any release can read it.
void TestPlayRecorder::OnEnable() {
    startFrame = engine::Time::frameCount();
    cuts.clear();
    clearSeen = false;
    pressing_ = refused_ = held_ = false;
}

void TestPlayRecorder::Update() {
    Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
    if (!manager) return;
    const int frame = engine::Time::frameCount() - startFrame;
    if (engine::Input::GetMouseButtonDown(0)) {
        // A press on the bar's buttons is no cut.
        pressing_ = !engine::EventSystem::IsPointerOverUI();
        // Taken at the press and kept until the release, because the manager's flag may have
        // changed by then.
        refused_ = manager->pressRefused;
        held_ = false;
        pressFrame_ = frame;
    } else if (engine::Input::GetMouseButton(0)) {
        // Needs a frame with the button down after the press frame, so a click released in the
        // very next frame records no cut.
        held_ = held_ || pressing_;
    } else if (engine::Input::GetMouseButtonUp(0) && pressing_) {
        pressing_ = false;
        const engine::Vector2 from(manager->cutStartVec);
        const engine::Vector2 to(manager->cutEndVec);
        if (held_ && !refused_ && !Cleaver2DDemoManager::isCantCutArea(from.x) &&
            !Cleaver2DDemoManager::isCantCutArea(to.x)) {
            // With startFrame 1200, a press in frame 1230 and a release in frame 1250 are stored
            // as 30 and 50.
            cuts.push_back({pressFrame_, frame, from, to});
        }
    }
    // Checked after the mouse handling, so a cut released in the clearing frame is already in the
    // list.
    if (manager->IsBallBumped && !clearSeen && !manager->clearIgnored) {
        clearSeen = true;
        EditorSession& session = Session();
        session.cleared = true;
        session.solution = cuts;
        session.cutsUsed = manager->totalOpportunities - manager->possibleCount;
        const UserStageManager* stage = UserStageManager::Instance();
        session.budget = stage ? stage->CurrentPossibleCut : manager->totalOpportunities;
        session.clearedLayout = stage ? stage->CurrentStageInfoList : nlohmann::json::array();
        engine::Log::Info("テストプレイ クリア: " + std::to_string(cuts.size()) + " cuts recorded");
        // The draft keeps the solution with the layout it was played on.
        if (stage) SaveDraftOf(*stage, session.clearedLayout);
    }
}

void TestPlayRecorder::Flash(const std::vector<engine::Ref<engine::Image>>& images) {
    StartCoroutine(FlashRoutine(images));
}

// Takes the list by value: the routine outlives the call to Flash, whose reference could dangle
// after the first wait.
engine::Routine TestPlayRecorder::FlashRoutine(std::vector<engine::Ref<engine::Image>> images) {
    struct Step {
        float seconds;
        float alpha;
    };
    for (const Step step :
         {Step{kFirstFlashSeconds, kFirstFlashAlpha}, Step{kSecondFlashSeconds, kRestingAlpha}}) {
        std::vector<float> from;
        // A missing image still gets an entry, which keeps from and images matched by index.
        for (const auto& image : images) from.push_back(image ? image->color().a : 0.0f);
        const float start = engine::Time::unscaledTime();
        for (;;) {
            // Capped at 1 so that a late frame still lands exactly on the step's alpha. From alpha
            // 0, the first step is at about 0.29 after 0.1 s and ends at about 0.59.
            const float t = std::min(1.0f, (engine::Time::unscaledTime() - start) / step.seconds);
            for (size_t i = 0; i < images.size(); ++i) {
                if (!images[i]) continue;
                images[i]->setColor(engine::Color::black().WithAlpha(from[i] + (step.alpha - from[i]) * t));
            }
            if (t >= 1.0f) break;
            co_await engine::NextFrame{};
        }
    }
}

void TestPlayRecorder::Describe(nlohmann::json& fields) const {
    fields["startFrame"] = startFrame;
    fields["cuts"] = static_cast<int>(cuts.size());
    fields["clearSeen"] = clearSeen;
}

}  // namespace game
