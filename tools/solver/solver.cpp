/*
 * Solves a stage by playing many cut plans and keeping the best one that clears. SolveStageFile
 * reads the stage, takes the outlines of what can be cut, and plays one batch of single cuts,
 * random drags, the stored solution and its nudged copies. Pairs of cuts follow only if that batch
 * leaves room for them. Outcomes are matched to plans purely by position, so the order in which
 * the batch is built must equal the order in which it is read. SolveReportLine turns the finished
 * report into JSON.
 */
#include "tools/solver/solver.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/texture.hpp"
#include "game/save/star_rating.hpp"
#include "game/scenes/content_folder.hpp"
#include "game/scenes/scene_list.hpp"
#include "game/scenes/stage_scene.hpp"
#include "game/slicing/collider_outline.hpp"
#include "game/slicing/rod_script.hpp"
#include "tools/stagecheck/parallel.hpp"
#include "tools/stagecheck/pointer_script.hpp"
#include "tools/stagecheck/scene_play.hpp"
#include "tools/stagecheck/solution_order.hpp"
#include "tools/stagecheck/solution_variants.hpp"
#include "tools/stagecheck/stage_check.hpp"

namespace tools {
namespace {

// One cut of a plan: the drag and the frame it is let go.
struct PlannedCut {
    Segment segment;
    int release = 0;
};

// The press comes `hold` frames before the release, so a release earlier than that would give a
// negative press frame.
std::vector<game::StageSolutionCut> Gestures(const std::vector<PlannedCut>& cuts, int hold) {
    std::vector<game::StageSolutionCut> solution;
    for (const PlannedCut& cut : cuts) {
        solution.push_back({cut.release - hold, cut.release, cut.segment.from, cut.segment.to});
    }
    return solution;
}

// A small generator with the same sequence everywhere (the standard distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // Unsigned arithmetic wraps by definition, so the same seed gives the same numbers on
        // every platform. Each draw moves the state on, which makes the order of calls part of the
        // result.
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }
    float Between(float low, float high) { return low + (high - low) * Unit(); }
    // Both ends are included: 30 to 300 has 271 possible values. `high` must not be below `low`,
    // or the divisor could become zero.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }

private:
    uint64_t state_;
};

// The outlines, in world points, of everything a cut can split when the stage starts.
std::vector<std::vector<engine::Vector2>> CuttableOutlines(const SceneSetup& setup,
                                                           const std::string& scene) {
    std::vector<std::vector<engine::Vector2>> outlines;
    engine::Runtime runtime;
    setup(runtime);
    // A scene that does not load gives no outlines; the candidates are then just the lines across
    // the box.
    if (!runtime.LoadScene(scene)) return outlines;
    // The outlines are read after one played frame, so they show where things stand then.
    runtime.Frame(kFrameDelta);
    for (game::RodScript* rod : engine::FindObjectsOfType<game::RodScript>()) {
        if (rod->CantCut) continue;
        const engine::GameObject& object = rod->gameObject();
        for (engine::Collider2D* collider : object.GetComponents<engine::Collider2D>()) {
            std::vector<engine::Vector2> local;
            // A collider that yields no outline is left out, but the rod's other colliders still
            // count.
            if (!game::ColliderOutline(*collider, local)) continue;
            std::vector<engine::Vector2> world;
            for (engine::Vector2 point : local) {
                const engine::Vector3 at = object.transform().TransformPoint({point.x, point.y, 0.0f});
                world.push_back({at.x, at.y});
            }
            outlines.push_back(std::move(world));
        }
    }
    return outlines;
}

}  // namespace

// Trades coverage for speed. Fields not set here keep the defaults of SolveOptions.
SolveOptions CheapSolveOptions() {
    SolveOptions options;
    options.releaseFrames = {30, 120};
    options.angleStep = 45.0f;
    options.offsetStep = 8.0f;
    options.pointsPerOutline = 4;
    options.pairAngleStep = 90.0f;
    options.pairOffsetStep = 12.0f;
    options.pairPointsPerOutline = 4;
    options.luckOneCut = 10;
    options.luckTwoCut = 10;
    // Smallest first, because the tolerance search stops at the first distance that fails.
    options.tolerances = {0.2f, 0.5f, 1.0f};
    options.settleFrames = 6 * 60;
    return options;
}

// Adds 2 per cut, up to 5 for little luck and up to 3 for the precision needed. Two cuts with a
// luck of 0.1 and a tolerance of 0.5 give 4 + 4.5 + 1.5 = 10. No tolerance counts as 0 and so
// costs the full 3; one above 1 counts as 1.
double Difficulty(int fewestCuts, double luck, std::optional<float> tolerance) {
    const double precision = 1.0 - std::min(1.0, static_cast<double>(tolerance.value_or(0.0f)));
    const double figure = 2.0 * fewestCuts + 5.0 * (1.0 - luck) + 3.0 * precision;
    return std::round(figure * 100.0) / 100.0;
}

SolveReport SolveStageFile(const std::string& path, const SolveOptions& options) {
    SolveReport report;
    report.stage = std::filesystem::path(path).stem().string();
    game::StageFile stage;
    {
        // The capture lives only in this block, so it collects what is logged while the stage is
        // read and nothing from the plays later on.
        engine::LogCapture problems;
        stage = game::ReadStageFile(path);
        if (stage.hadProblems) {
            for (const std::string& line : problems.lines())
                report.error += (report.error.empty() ? "" : "; ") + line;
            return report;
        }
    }
    if (std::string problem = SolutionOrderProblem(stage.solution); !problem.empty()) {
        report.error = path + ": " + problem;
        return report;
    }
    report.budget = stage.possibleCut;
    const std::string name = report.stage;
    // Holds references to the stage and its name, so both must outlive every play. The plays run
    // in parallel and share this one stage, so building a scene must not change it.
    const SceneSetup setup = [&stage, &name](engine::Runtime& runtime) {
        engine::Resources::SetContentRoot(game::ContentFolder());
        // Nothing is drawn; the art does not change how anything moves, and decoding it would
        // take most of the time.
        engine::Texture::SetFilesRead(false);
        game::RegisterContent(runtime);
        runtime.RegisterScene(name, [&stage](engine::Scene&) { game::BuildStageScene(stage); });
    };
    std::atomic<int> tried{0};
    // Plans from `longFrom` on (the stored solution and its nudged copies) get as long as the stage
    // check gives them, so the two tools agree on what the stored solution does.
    const auto playAll = [&](const std::vector<std::vector<game::StageSolutionCut>>& plans,
                             size_t longFrom = SIZE_MAX) {
        // Sized before the jobs start and written by index: each job touches only its own slot, so
        // no lock is needed and the outcomes keep the order of the plans.
        std::vector<PlayOutcome> outcomes(plans.size());
        // At least the stage check's own limit, even when the options ask for a shorter wait.
        const int storedSettle = std::max(options.settleFrames, CheckLimits{}.settleFrames);
        ParallelFor(static_cast<int>(plans.size()), options.workers, [&](int i) {
            const auto& plan = plans[static_cast<size_t>(i)];
            const int settle = static_cast<size_t>(i) >= longFrom ? storedSettle : options.settleFrames;
            // The settle time counts from the last release, so a plan that cuts late gets as long
            // to come to rest as one that cuts early.
            outcomes[static_cast<size_t>(i)] = PlayScene(setup, name, plan, LastRelease(plan) + settle);
        });
        tried += static_cast<int>(plans.size());
        return outcomes;
    };

    const std::vector<std::vector<engine::Vector2>> outlines = CuttableOutlines(setup, name);
    const WorldBox& box = options.box;

    // The best plan: fewest counted cuts (the stars read those), then fewest drags, then earliest
    // in the search's fixed order.
    std::optional<PlayOutcome> best;
    const auto consider = [&](const std::vector<game::StageSolutionCut>& plan, const PlayOutcome& outcome,
                              bool stored) {
        if (!outcome.cleared || !outcome.error.empty()) return;
        // Pairs compare by counted cuts first and by drags second: one counted cut made with two
        // drags beats two counted cuts made with one. An equal plan does not replace the best, so
        // the order of the calls decides ties.
        if (best && std::pair(best->cutsUsed, report.plan.size()) <= std::pair(outcome.cutsUsed, plan.size()))
            return;
        best = outcome;
        report.plan = plan;
        report.planIsStored = stored;
    };

    // The luck sample: random drags around the cuttable shapes at random moments.
    float minX = box.left, maxX = box.right, minY = box.bottom, maxY = box.top;
    if (!outlines.empty()) {
        // Starts from a real corner; starting from the box would keep the bounds at least as large
        // as the box.
        minX = maxX = outlines[0][0].x;
        minY = maxY = outlines[0][0].y;
        for (const auto& outline : outlines) {
            for (engine::Vector2 point : outline) {
                minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
                minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
            }
        }
    }
    Random random(options.seed);
    const auto randomSegment = [&] {
        // A braced list is evaluated from left to right, so x is drawn before y on every compiler.
        // As function arguments the two draws could swap and change the sample.
        const engine::Vector2 middle{random.Between(minX, maxX), random.Between(minY, maxY)};
        const float angle = random.Between(0.0f, static_cast<float>(M_PI));
        // Half the length, so a drag is 6 to 30 units long before clipping.
        const float half = random.Between(3.0f, 15.0f);
        Segment segment{middle - engine::Vector2{std::cos(angle), std::sin(angle)} * half,
                        middle + engine::Vector2{std::cos(angle), std::sin(angle)} * half};
        // A drag that misses the box comes back unchanged and stays in the sample, which keeps the
        // sample's size fixed.
        ClipToBox(segment, box);
        return segment;
    };
    std::vector<std::vector<game::StageSolutionCut>> sample;
    // A stage whose budget allows no cut gets no sample, and its luck is then 0.
    for (int i = 0; i < options.luckOneCut && report.budget >= 1; ++i) {
        const Segment segment = randomSegment();
        sample.push_back(Gestures({{segment, random.Between(30, 300)}}, options.holdFrames));
    }
    for (int i = 0; i < options.luckTwoCut && report.budget >= 2; ++i) {
        const Segment first = randomSegment();
        const Segment second = randomSegment();
        // Drawn in a statement of its own, after both segments, to fix its place in the sequence.
        const int release = random.Between(30, 300);
        // Adding the hold time to the second release leaves 30 to 200 frames between letting go of
        // the first drag and pressing the second. With a first release at 100 and a gap of 50, the
        // second press is at frame 150.
        sample.push_back(
            Gestures({{first, release}, {second, release + options.holdFrames + random.Between(30, 200)}},
                     options.holdFrames));
    }

    // Single cuts along every candidate at every release frame.
    const std::vector<Segment> singles =
        CandidateSegments(outlines, box, options.angleStep, options.offsetStep, options.pointsPerOutline);
    std::vector<std::vector<game::StageSolutionCut>> searched;
    if (report.budget >= 1) {
        // The release frame is the outer loop, so among equally good single cuts one from an
        // earlier entry in releaseFrames wins.
        for (int release : options.releaseFrames) {
            for (const Segment& segment : singles) {
                searched.push_back(Gestures({{segment, release}}, options.holdFrames));
            }
        }
    }

    // The stored solution, and the same with every end point nudged by each tolerance in turn.
    std::vector<std::vector<game::StageSolutionCut>> nudged;
    if (!stage.solution.empty()) {
        for (float distance : options.tolerances) {
            for (SolutionVariant& variant : NudgedSolutions(stage.solution, distance)) {
                nudged.push_back(std::move(variant.solution));
            }
        }
    }

    // All of these are known before any is played, so they share the cores in one go.
    std::vector<std::vector<game::StageSolutionCut>> batch = searched;
    // The batch holds the searched plans, the sample, the stored solution if there is one, then
    // the nudged copies. The reading below walks it in this same order.
    batch.insert(batch.end(), sample.begin(), sample.end());
    // Everything from this index on gets the longer settle time.
    const size_t storedAt = batch.size();
    if (!stage.solution.empty()) batch.push_back(stage.solution);
    batch.insert(batch.end(), nudged.begin(), nudged.end());
    const std::vector<PlayOutcome> outcomes = playAll(batch, storedAt);
    // Runs through the outcomes across all the sections below. A section that skipped or read
    // twice would shift every later one.
    size_t at = 0;
    int searchClears = 0;
    for (size_t i = 0; i < searched.size(); ++i, ++at) {
        searchClears += outcomes[at].cleared;
        consider(searched[i], outcomes[at], false);
    }
    // The share of the tried single cuts that clear, or 0 when none were tried.
    report.oneCutShare =
        searched.empty() ? 0.0 : static_cast<double>(searchClears) / static_cast<double>(searched.size());
    int luckyClears = 0;
    for (size_t i = 0; i < sample.size(); ++i, ++at) luckyClears += outcomes[at].cleared;
    report.luck =
        sample.empty() ? 0.0 : static_cast<double>(luckyClears) / static_cast<double>(sample.size());
    std::optional<PlayOutcome> stored;
    // Leaves `at` on the first nudged copy, where the tolerance search picks it up. The pairs in
    // between have outcome lists of their own.
    if (!stage.solution.empty()) stored = outcomes[at++];

    // Pairs, when no single cut did it: first cuts that split something, then every second cut.
    if (options.searchPairs && report.budget >= 2 && (!best || best->cutsUsed > 2)) {
        // Reached when nothing has cleared yet or the best so far counts more than two cuts. The
        // grid has its own, separate steps because the number of pairs grows with the square of
        // its size.
        const std::vector<Segment> coarse = CandidateSegments(
            outlines, box, options.pairAngleStep, options.pairOffsetStep, options.pairPointsPerOutline);
        std::vector<std::vector<game::StageSolutionCut>> firsts;
        for (const Segment& segment : coarse) {
            firsts.push_back(Gestures({{segment, options.pairFirstRelease}}, options.holdFrames));
        }
        // The first cuts are played alone to thin out the pairs: with 40 segments, 5 useful first
        // cuts and 2 delays, 400 pairs remain instead of 3200.
        const std::vector<PlayOutcome> firstOutcomes = playAll(firsts);
        std::vector<std::vector<game::StageSolutionCut>> pairs;
        for (size_t i = 0; i < coarse.size(); ++i) {
            // Dropped when the first cut neither counted as a cut nor cleared the stage.
            if (firstOutcomes[i].cutsUsed < 1 && !firstOutcomes[i].cleared) continue;
            for (int delay : options.pairDelays) {
                for (const Segment& second : coarse) {
                    // The delay runs from release to release, so the second press comes at the
                    // first release plus the delay, less the hold time.
                    pairs.push_back(Gestures(
                        {{coarse[i], options.pairFirstRelease}, {second, options.pairFirstRelease + delay}},
                        options.holdFrames));
                }
            }
        }
        const std::vector<PlayOutcome> pairOutcomes = playAll(pairs);
        for (size_t i = 0; i < pairs.size(); ++i) consider(pairs[i], pairOutcomes[i], false);
    }

    // The stored solution proves what the search may have missed; its tolerance is the largest
    // nudge that every nudged copy, and every smaller one, still clears.
    if (stored) {
        // Considered last, so the stored solution becomes the plan only if it beats everything the
        // search found; a tie keeps the searched plan.
        consider(stage.solution, *stored, true);
        if (stored->cleared) {
            // Zero means that it clears as stored, before any nudge is counted. An empty tolerance
            // means that it did not clear.
            report.tolerance = 0.0f;
            // Relies on every distance giving the same number of copies. The lower bound of 1
            // avoids dividing by zero when no distances are set.
            const size_t perLevel = nudged.size() / std::max<size_t>(1, options.tolerances.size());
            for (float distance : options.tolerances) {
                bool all = true;
                // `at` moves on even after a copy has failed, so it stays in step with the levels.
                // With 24 copies and distances 0.2, 0.5 and 1.0 there are 8 per level; if one of
                // the last 8 fails, the tolerance is 0.5.
                for (size_t i = 0; i < perLevel; ++i, ++at) all = all && outcomes[at].cleared;
                if (!all) break;
                report.tolerance = distance;
            }
        }
    }

    // Without a clearing plan the fields below stay as they were, and fewestCuts being empty is
    // how callers see that nothing cleared.
    if (best) {
        // Opening a cup or an L is a cut the player must find although the budget does not count
        // it, so the difficulty reads the drags.
        report.fewestCuts = static_cast<int>(report.plan.size());
        report.countedCuts = best->cutsUsed;
        report.stars = best->stars;
        // The cuts left over if the player needed one more than the plan: a budget of 3 with 1
        // used leaves 1. Below zero the stage could not be finished that way, so it gets no stars.
        const int left = report.budget - (best->cutsUsed + 1);
        report.starsWithOneMoreCut = left >= 0 ? game::RateStars(report.budget, left) : 0;
        // Has to come after the luck and the tolerance are set, since both go into the figure.
        report.difficulty = Difficulty(*report.fewestCuts, report.luck, report.tolerance);
    }
    report.plansTried = tried;
    return report;
}

// The ordered JSON type keeps the keys in the order they are added, so lines from different runs
// can be compared as text.
std::string SolveReportLine(const SolveReport& report) {
    nlohmann::ordered_json line;
    line["stage"] = report.stage;
    // A stage that could not be read gives just its name and the error, without any of the
    // figures.
    if (!report.error.empty()) {
        line["error"] = report.error;
        return line.dump();
    }
    const auto rounded = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    line["budget"] = report.budget;
    // A default-made JSON value is null, so a missing result still has its key.
    line["fewestCuts"] =
        report.fewestCuts ? nlohmann::ordered_json(*report.fewestCuts) : nlohmann::ordered_json();
    nlohmann::ordered_json plan = nlohmann::ordered_json::array();
    for (const game::StageSolutionCut& cut : report.plan) {
        // A list of pairs that each start with a string becomes an object, while the two bare
        // numbers of a point become an array.
        plan.push_back({{"press", cut.press},
                        {"release", cut.release},
                        {"from", {rounded(cut.from.x), rounded(cut.from.y)}},
                        {"to", {rounded(cut.to.x), rounded(cut.to.y)}}});
    }
    line["plan"] = plan;
    line["planIsStored"] = report.planIsStored;
    // countedCuts is a plain number that cannot show it is unset, so fewestCuts decides whether it
    // is written or null.
    line["countedCuts"] =
        report.fewestCuts ? nlohmann::ordered_json(report.countedCuts) : nlohmann::ordered_json();
    line["stars"] = report.stars;
    line["starsWithOneMoreCut"] = report.starsWithOneMoreCut;
    line["luck"] = rounded(report.luck);
    line["oneCutShare"] = rounded(report.oneCutShare);
    line["tolerance"] =
        report.tolerance ? nlohmann::ordered_json(rounded(*report.tolerance)) : nlohmann::ordered_json();
    // Written as it is, because Difficulty has already rounded it to two decimals.
    line["difficulty"] =
        report.difficulty ? nlohmann::ordered_json(*report.difficulty) : nlohmann::ordered_json();
    line["plansTried"] = report.plansTried;
    return line.dump();
}

}  // namespace tools
