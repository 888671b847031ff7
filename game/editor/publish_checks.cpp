/*
 * Decides whether a stage may be published by running a fixed list of checks over its file, its
 * placed objects and the editor session. Each check yields a failure text, empty when it passes,
 * which Check turns into a result line. Two checks play the stage through PlayStageFile, which
 * needs a maker set beforehand with SetStageSetupMaker; without one, a play reports an error and
 * its check fails. A play whose precondition has failed is skipped, but its line still reports a
 * failure.
 */
#include "game/editor/publish_checks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/obj_info.hpp"
#include "game/editor/pointer_script.hpp"

namespace game {

namespace {

// What the camera shows of a stage at the phone's shape, and where the stage's bottom edge
// catches what falls.
constexpr float kViewHalfWidth = 20.0f;
constexpr float kViewHalfHeight = 35.0f;
// Thinner than this on either side, a shape is a sliver: the physics refuses or mangles it.
constexpr float kThinnest = 0.1f;

struct Holder {
    StageSetupMaker maker;
};

// The index counts from 0 and the message from 1, so the first object reads as object 1.
std::string Named(const engine::GameObject& object, size_t index) {
    return "\"" + object.name() + "\" (object " + std::to_string(index + 1) + ")";
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// A braced list is evaluated left to right, so failure.empty() is read before the string is moved
// from; the passed flag depends on that order.
StageCheckLine Check(const char* name, std::string failure) {
    return {name, failure.empty(), std::move(failure)};
}

std::string ClearedFailure(const StageFile& file, const EditorSession& session) {
    if (!session.cleared) return "the stage has not been cleared in test play";
    const nlohmann::json layout = [&] {
        std::vector<ObjRecord> records;
        for (const ObjRecordValues& values : file.objects) records.push_back(ToRecord(values));
        return Utility::DoubleArrayListToArrayList(records);
    }();
    if (session.clearedLayout != layout) return "the stage changed after its test play was cleared";
    // The layout covers the objects only, so a budget lowered after the clear is caught here: a
    // clear in 3 cuts fails a budget of 2 but passes one of 3.
    if (session.cutsUsed > file.possibleCut) {
        return "the clear used " + std::to_string(session.cutsUsed) + " cuts, more than the budget of " +
               std::to_string(file.possibleCut);
    }
    return {};
}

std::string BallsFailure(const std::vector<engine::GameObject*>& placed) {
    const engine::GameObject* a = nullptr;
    const engine::GameObject* b = nullptr;
    for (const engine::GameObject* object : placed) {
        const auto* info = object->GetComponent<ObjInfo>();
        if (!info) continue;
        // The first ball of each index counts; later duplicates are passed over.
        if (info->ShapeIndex == -1 && !a) a = object;
        if (info->ShapeIndex == -2 && !b) b = object;
    }
    if (!a) return "there is no \"Ball_A\"";
    if (!b) return "there is no \"Ball_B\"";
    const auto* ca = a->GetComponent<engine::Collider2D>();
    const auto* cb = b->GetComponent<engine::Collider2D>();
    if (!ca || !cb) return {};
    const engine::Vector2 da = ca->bounds().size();
    const engine::Vector2 db = cb->bounds().size();
    // Takes the larger side of each bounds as a diameter, so two balls 2 wide give a reach of 2:
    // centres 2 apart count as touching, 2.1 apart do not.
    const float reach = (std::max(da.x, da.y) + std::max(db.x, db.y)) * 0.5f;
    const float apart = (ca->bounds().center() - cb->bounds().center()).magnitude();
    if (apart <= reach) return "\"Ball_A\" and \"Ball_B\" touch at the start";
    return {};
}

std::string ViewFailure(const std::vector<engine::GameObject*>& placed) {
    std::string failure;
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto* collider = placed[i]->GetComponent<engine::Collider2D>();
        if (!collider) continue;
        const engine::Bounds2D bounds = collider->bounds();
        std::string where;
        // The bottom edge is tested first, so a shape past both it and a side is reported once,
        // for the bottom. The comparisons are strict: a shape exactly on an edge passes.
        if (bounds.min.y < -kViewHalfHeight) {
            where = "reaches below the bottom edge";
        } else if (bounds.max.y > kViewHalfHeight || bounds.min.x < -kViewHalfWidth ||
                   bounds.max.x > kViewHalfWidth) {
            where = "lies outside the view";
        }
        if (!where.empty()) failure += (failure.empty() ? "" : "; ") + Named(*placed[i], i) + " " + where;
    }
    return failure;
}

std::string SliverFailure(const std::vector<engine::GameObject*>& placed) {
    std::string failure;
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto* collider = placed[i]->GetComponent<engine::Collider2D>();
        if (!collider) continue;
        const engine::Vector2 size = collider->bounds().size();
        // A shape 3 by 0.05 fails and is reported as 3.00 by 0.05.
        if (std::min(size.x, size.y) >= kThinnest) continue;
        failure += (failure.empty() ? "" : "; ") + Named(*placed[i], i) + " is a sliver " + Number(size.x) +
                   " by " + Number(size.y);
    }
    return failure;
}

}  // namespace

void SetStageSetupMaker(StageSetupMaker maker) {
    engine::RuntimeLocal<Holder>().maker = std::move(maker);
}

const StageSetupMaker& GetStageSetupMaker() {
    return engine::RuntimeLocal<Holder>().maker;
}

PlayOutcome PlayStageFile(const StageFile& file, const std::vector<StageSolutionCut>& solution,
                          int frameLimit) {
    const StageSetupMaker maker = GetStageSetupMaker();
    // An empty std::function throws when called, so a missing maker becomes an outcome with an
    // error instead.
    if (!maker) {
        PlayOutcome outcome;
        outcome.error = "no way to build a stage scene here";
        return outcome;
    }
    const std::string scene = "Draft";
    return PlayScene(maker(file, scene), scene, solution, frameLimit);
}

std::vector<StageCheckLine> RunPublishChecks(const StageFile& file,
                                             const std::vector<engine::GameObject*>& placed,
                                             const EditorSession& session) {
    std::vector<StageCheckLine> checks;
    const std::string cleared = ClearedFailure(file, session);
    checks.push_back(Check("cleared", cleared));
    std::string replayed;
    if (!cleared.empty()) {
        replayed = "nothing recorded to replay";
    } else {
        // With a last release at frame 400, the play gets up to 400 + 1800 = 2200 frames to clear.
        const PlayOutcome replay =
            PlayStageFile(file, session.solution, LastRelease(session.solution) + kSettleFrames);
        if (!replay.error.empty()) {
            replayed = replay.error;
        } else if (!replay.cleared) {
            replayed = "the recorded cuts do not clear it when played back; clear it again in test play";
        }
    }
    checks.push_back(Check("replayed", replayed));
    // Worked out ahead of the no_cut line, which needs it, though its own line is added after that
    // one to keep the documented order.
    const std::string balls = BallsFailure(placed);
    std::string noCut;
    if (balls.empty()) {
        const PlayOutcome alone = PlayStageFile(file, {}, kNoCutFrames);
        if (!alone.error.empty()) {
            noCut = alone.error;
        } else if (alone.cleared) {
            noCut = "\"Ball_A\" reaches \"Ball_B\" with no cut";
        }
    } else {
        noCut = "not tried: " + balls;
    }
    checks.push_back(Check("no_cut", noCut));
    checks.push_back(Check("balls_apart", balls));
    checks.push_back(Check("in_view", ViewFailure(placed)));
    checks.push_back(Check("no_sliver", SliverFailure(placed)));
    return checks;
}

bool AllPassed(const std::vector<StageCheckLine>& checks) {
    // all_of is true for an empty list, so without the first test a stage with no checks run would
    // pass.
    return !checks.empty() &&
           std::all_of(checks.begin(), checks.end(), [](const auto& c) { return c.passed; });
}

}  // namespace game
