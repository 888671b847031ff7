#include "tools/stagecheck/stage_check.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/world_hash.hpp"
#include "engine/render/texture.hpp"
#include "game/editor/stage_file.hpp"
#include "game/save/star_rating.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "tools/stagecheck/parallel.hpp"
#include "tools/stagecheck/pointer_script.hpp"
#include "tools/stagecheck/scene_play.hpp"
#include "tools/stagecheck/solution_order.hpp"
#include "tools/stagecheck/solution_variants.hpp"

namespace tools {
namespace {

// Stages whose solutions were stored before the nudge and timing checks and do not pass them yet.
constexpr std::array<std::string_view, 0> kStillBeingMended{};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

// The file's "stars" field: the rating its solution earns. The game does not read it; the check
// holds the file to it, so a change that costs the solution a star does not go unnoticed.
std::optional<int> ClaimedStars(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto stars = root.find("stars");
    if (stars == root.end()) return std::nullopt;
    if (!stars->is_number_integer() || stars->get<long long>() < 1 ||
        stars->get<long long>() > game::kMostStars) {
        problem = "field \"stars\" is " + stars->dump() + ", not 1, 2 or 3";
        return std::nullopt;
    }
    return stars->get<int>();
}

}  // namespace

bool StillBeingMended(const std::string& stage) {
    return std::find(kStillBeingMended.begin(), kStillBeingMended.end(), stage) != kStillBeingMended.end();
}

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
    std::string starsProblem;
    result.claimedStars = ClaimedStars(file, starsProblem);
    if (!starsProblem.empty()) {
        result.error = file.string() + ": " + starsProblem;
        return result;
    }

    // The whole game is registered, so the stage meets the same prefabs as in play; the file's own
    // scene takes the stage's name over any stage of that name in the content folder.
    const std::string name = result.stage;
    const SceneSetup setup = [&stage, &name](engine::Runtime& runtime) {
        engine::Resources::SetContentRoot(game::ContentFolder());
        // Nothing is drawn; the art does not change how anything moves, and decoding it would
        // take most of the time.
        engine::Texture::SetFilesRead(false);
        game::RegisterContent(runtime);
        runtime.RegisterScene(name, [&stage](engine::Scene&) { game::BuildStageScene(stage); });
    };
    const int settle = limits.settleFrames;
    const Pass pass = limits.upsideDown ? Pass::UpsideDown : Pass::Normal;
    const auto play = [&](const std::vector<game::StageSolutionCut>& solution) {
        return PlayScene(setup, name, solution, LastRelease(solution) + settle, pass);
    };

    // Every play runs in a runtime of its own, so they can all run at once.
    std::vector<SolutionVariant> nudged;
    std::vector<SolutionVariant> shifted;
    if (limits.robustness) {
        nudged = NudgedSolutions(stage.solution, kNudgeDistance);
        shifted = ShiftedSolutions(stage.solution);
    }
    const int plays = 2 + static_cast<int>(nudged.size() + shifted.size());
    std::vector<PlayOutcome> outcomes(static_cast<size_t>(plays));
    ParallelFor(plays, limits.workers, [&](int i) {
        const size_t at = static_cast<size_t>(i);
        if (i == 0) {
            outcomes[at] = play(stage.solution);
        } else if (i == 1) {
            if (!limits.upsideDown) outcomes[at] = PlayScene(setup, name, {}, limits.noCutFrames);
        } else if (at - 2 < nudged.size()) {
            outcomes[at] = play(nudged[at - 2].solution);
        } else {
            outcomes[at] = play(shifted[at - 2 - nudged.size()].solution);
        }
    });

    const PlayOutcome& replay = outcomes[0];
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
    result.clearsWithoutCut = outcomes[1].cleared;
    result.upsideDown = limits.upsideDown;
    result.storedStatus = replay.storedStatus;
    result.otherPassStatus = replay.otherPassStatus;
    if (limits.robustness) {
        result.robustnessChecked = true;
        result.mending = StillBeingMended(result.stage);
        for (size_t i = 0; i < nudged.size(); ++i) {
            if (!outcomes[2 + i].cleared) result.nudgeFailures.push_back(nudged[i].change);
        }
        for (size_t i = 0; i < shifted.size(); ++i) {
            if (!outcomes[2 + nudged.size() + i].cleared) result.timingFailures.push_back(shifted[i].change);
        }
    }
    return result;
}

}  // namespace tools
