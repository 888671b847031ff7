/*
 * Replays a recorded solution against a stage and turns the outcome into a verdict. The request is
 * first written as stage file text and parsed, so a layout with problems is refused before a
 * runtime exists. The stage then becomes an extra scene of a local runtime, which is stepped one
 * fixed frame at a time. A pass queues the pointer event of the coming frame, runs the frame and
 * reads the play manager, so a verdict describes the state after that frame. The loop ends on a
 * clear, a failure, a missing manager or one of the two limits.
 */
#include "game/scenes/release_verifier.hpp"

#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/pointer_script.hpp"
#include "game/editor/stage_file.hpp"
#include "game/play/cleaver2d_demo_manager.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"

namespace game {
namespace {

// The desktop game's frame, which recorded solutions count in.
constexpr float kFrameDelta = 1.0f / 60.0f;
// The scene the replayed stage is built as; no stage of the game has this name.
constexpr const char* kReplayScene = "ReleaseReplay";

// This is processor time of the calling thread, not time on the clock, so a replay waiting for a
// free core is not charged for the wait. A reading means something only as a difference from
// another one on the same thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Lines "a" and "b" give "a; b"; an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace

backend::ReplayVerdict ReleaseVerifier::Verify(const backend::ReplayRequest& request) {
    backend::ReplayVerdict verdict;
    const double cpuStart = ThreadCpuSeconds();
    const nlohmann::json file = {{"format", kStageFileFormat},
                                 {"possibleCut", request.possibleCut},
                                 {"objects", request.layout},
                                 {"solution", request.solution}};
    StageFile stage;
    {
        // This capture has to end before the one for the replay begins, so the parser's lines are
        // read inside the block. The parser returns what it could read even after a problem, hence
        // the test of hadProblems rather than of the objects.
        engine::LogCapture problems;
        stage = ParseStageFile(file.dump(), "the release");
        if (stage.hadProblems) {
            verdict.reason = Joined(problems.lines());
            return verdict;
        }
    }
    // The game's log lines of the replay are no news to anyone: they stay on this thread.
    engine::LogCapture quiet;
    engine::Runtime runtime;
    engine::Resources::SetContentRoot(ContentFolder());
    RegisterContent(runtime);
    // The builder holds stage by reference. That works because stage is declared before runtime
    // and is therefore destroyed after it.
    runtime.RegisterScene(kReplayScene,
                          [&stage](engine::Scene&) { BuildStageScene(stage, StageKind::PlayerMade); });
    if (!runtime.LoadScene(kReplayScene)) {
        verdict.reason = "the stage could not be built";
        return verdict;
    }
    while (engine::Time::frameCount() < request.frameLimit) {
        // The coming frame is one above the current count: a press recorded at frame 50 is queued
        // while the count is still 49.
        if (auto step = PointerStepAt(stage.solution, engine::Time::frameCount() + 1)) {
            if (engine::Camera* camera = engine::Camera::main()) {
                const engine::Vector3 screen =
                    camera->WorldToScreenPoint({step->world.x, step->world.y, 0.0f});
                engine::Input::QueuePointer(step->type, {screen.x, screen.y});
            }
        }
        runtime.Frame(kFrameDelta);
        const Cleaver2DDemoManager* manager = Cleaver2DDemoManager::Instance.get();
        if (!manager) {
            verdict.reason = "the stage has no play manager";
            break;
        }
        // Derived from what is left: a budget of 3 with possibleCount at 2 means one cut used. It
        // is set before the exits below because the failure text quotes it.
        verdict.cutsUsed = request.possibleCut - manager->possibleCount;
        // Tested before failedOver, so a frame that sets both counts as cleared.
        if (manager->IsBallBumped) {
            verdict.cleared = true;
            break;
        }
        if (manager->failedOver) {
            verdict.reason = "the stage failed after " + std::to_string(verdict.cutsUsed) + " of " +
                             std::to_string(request.possibleCut) +
                             " cuts (a ball fell out or the cuts ran out)";
            break;
        }
        // The clock is read at every 30th frame only, so a replay can overrun its limit by up to
        // 29 frames. Parsing and building count too, as cpuStart was taken before them. A limit of
        // zero or less switches the check off.
        if (request.cpuSeconds > 0 && engine::Time::frameCount() % 30 == 0 &&
            ThreadCpuSeconds() - cpuStart > request.cpuSeconds) {
            verdict.reason = "the replay used more than " +
                             std::to_string(static_cast<int>(request.cpuSeconds)) + " s of CPU time";
            break;
        }
    }
    verdict.frames = engine::Time::frameCount();
    // Reached without a reason only when the frame limit ended the loop.
    if (!verdict.cleared && verdict.reason.empty())
        verdict.reason = "the balls did not meet within " + std::to_string(request.frameLimit) + " frames";
    return verdict;
}

}  // namespace game
