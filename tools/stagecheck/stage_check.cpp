#include "tools/stagecheck/stage_check.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/world_hash.hpp"
#include "game/editor/stage_file.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tools/stagecheck/pointer_script.hpp"
#include "tools/stagecheck/scene_play.hpp"
#include "tools/stagecheck/solution_order.hpp"

namespace tools {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

}  // namespace

StageResult CheckStageFile(const std::filesystem::path& file, const CheckLimits& limits) {
    StageResult result;
    result.stage = file.stem().string();
    game::StageFile stage;
    {
        // The reader reports every problem as a log line naming the file, the record and the field.
        engine::LogCapture problems;
        stage = game::ReadStageFile(file.string());
        if (stage.hadProblems) {
            result.error = Joined(problems.lines());
            return result;
        }
    }
    if (std::string problem = SolutionOrderProblem(stage.solution); !problem.empty()) {
        result.error = file.string() + ": " + problem;
        return result;
    }

    // The whole game is registered, so the stage meets the same prefabs as in play; the file's own
    // scene takes the stage's name over any stage of that name in the content folder.
    const SceneSetup setup = [&](engine::Runtime& runtime) {
        engine::Resources::SetContentRoot(game::ContentFolder());
        game::RegisterContent(runtime);
        runtime.RegisterScene(result.stage, [&stage](engine::Scene&) { game::BuildStageScene(stage); });
    };
    const PlayOutcome replay =
        PlayScene(setup, result.stage, stage.solution, LastRelease(stage.solution) + limits.settleFrames);
    if (!replay.error.empty()) {
        result.error = file.string() + ": " + replay.error;
        return result;
    }
    result.cleared = replay.cleared;
    result.stars = replay.stars;
    result.cutsUsed = replay.cutsUsed;
    result.possibleCut = replay.possibleCut;
    result.frames = replay.frames;
    result.hash = engine::WorldHashText(replay.worldHash);
    result.clearsWithoutCut = PlayScene(setup, result.stage, {}, limits.noCutFrames).cleared;
    return result;
}

}  // namespace tools
