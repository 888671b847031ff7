/*
 * Recognises stage and replay codes in a text, prepares what their scene needs and loads it; it
 * also copies the code of the current stage or clear to the clipboard. A replay travels in two
 * steps: PrepareReplay parks it in a slot kept per runtime, and AttachReplayParts moves it into a
 * ReplayPlayer once its own scene is being built. A stage code goes through the editor session
 * instead.
 */
#include "game/share/shared_code.hpp"

#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/input/clipboard.hpp"
#include "game/editor/editor_session.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/share/code_seal.hpp"
#include "game/share/replay_code.hpp"
#include "game/share/replay_player.hpp"
#include "game/share/replay_recorder.hpp"
#include "game/share/share_toast.hpp"
#include "game/share/stage_code.hpp"

namespace game {
namespace {

// The two members live for different times: replay is emptied when a player takes it, while stage
// stays until another replay that carries its stage overwrites it.
struct PendingReplay {
    std::optional<Replay> replay;
    // The carried stage of the replay last prepared, kept while its scene lives.
    StageFile stage;
};

PendingReplay& Pending() {
    return engine::RuntimeLocal<PendingReplay>();
}

std::string BuiltInStagePath(const std::string& name) {
    return engine::Resources::contentRoot() + "/stages/" + name + ".json";
}

// Sets opening.scene on success or opening.error on refusal. The replay is stored only at the end,
// so a refused code leaves an earlier pending one in place.
void PrepareReplay(const std::string& text, CodeOpening& opening) {
    ReplayCodeRead read = ReadReplayCode(text);
    if (!read.ok) {
        opening.error = read.error;
        return;
    }
    Replay& replay = read.replay;
    if (replay.stageName.empty()) {
        // Copied, not moved, because the replay stored below still holds its stage. ReplayStage
        // can return this copy after the player has taken the replay.
        Pending().stage = replay.stage;
        opening.scene = kReplaySceneName;
    } else {
        engine::Runtime* runtime = engine::Runtime::TryCurrent();
        // An unknown scene name refuses the code here, before anything tries to load it. Without a
        // current runtime the check is skipped.
        if (runtime && !runtime->IsSceneRegistered(replay.stageName)) {
            opening.error = "the replay's stage \"" + replay.stageName + "\" is not in this game";
            engine::Log::Warning("replay code refused: " + opening.error);
            return;
        }
        const StageFile stage = ReadStageFile(BuiltInStagePath(replay.stageName));
        // A differing fingerprint only warns and the replay still opens, unlike an unknown stage
        // name.
        if (StageFingerprint(stage) != replay.stageFingerprint) {
            engine::Log::Warning("replay: stage " + replay.stageName +
                                 " has changed since this replay was made; it may not clear the same way");
        }
        opening.scene = replay.stageName;
    }
    Pending().replay = std::move(replay);
}

}  // namespace

// Loads no scene itself. The result has three forms: isCode false for other text, isCode true with
// an empty scene and an error for a refused code, and isCode true with a scene for a good one.
CodeOpening PrepareSharedCode(const std::string& text) {
    CodeOpening opening;
    if (LooksLikeCode(text, kStageCodeKind)) {
        opening.isCode = true;
        StageCodeRead read = ReadStageCode(text);
        if (!read.ok) {
            opening.error = read.error;
            return opening;
        }
        // The session is touched only once the code has been read successfully, so a refused code
        // leaves the editor's open stage alone.
        EditorSession& session = Session();
        session.openStage = std::move(read.stage);
        session.openStagePublished = read.published;
        opening.scene = "Editor";
    } else if (LooksLikeCode(text, kReplayCodeKind)) {
        opening.isCode = true;
        PrepareReplay(text, opening);
    }
    return opening;
}

// True means the text was a code, even a refused one whose error was shown; false means it was
// something else and nothing was done.
bool OpenSharedCode(const std::string& text) {
    const CodeOpening opening = PrepareSharedCode(text);
    if (!opening.isCode) return false;
    if (opening.scene.empty()) {
        ShareToast::Show(opening.error);
        return true;
    }
    engine::Log::Info("shared code opens " + opening.scene);
    if (opening.scene == "Editor") {
        // The editor is loaded through the stage manager with its panel; if Ensure returns none,
        // the plain load below opens it.
        if (UserStageManager* stage = UserStageManager::Ensure()) {
            stage->LoadSceneWithPanel("Editor");
            return true;
        }
    }
    engine::SceneManager::LoadScene(opening.scene);
    return true;
}

// Adds a recorder for whichever stage is being built, and a player only if the pending replay
// belongs to it. The replay scene's stage is recorded whole, since its name alone would not
// identify it; other stages go by name and fingerprint.
void AttachReplayParts(const std::string& name, const StageFile& stage) {
    engine::GameObject* parts = engine::GameObject::Create("Replay");
    auto* recorder = parts->AddComponent<ReplayRecorder>();
    if (name == kReplaySceneName) {
        recorder->replay.stage = stage;
    } else {
        recorder->replay.stageName = name;
        recorder->replay.stageFingerprint = StageFingerprint(stage);
    }
    PendingReplay& pending = Pending();
    if (!pending.replay) return;
    const bool here =
        pending.replay->stageName.empty() ? name == kReplaySceneName : pending.replay->stageName == name;
    // A replay for another scene stays pending: with stage "3" waiting, building "5" leaves it and
    // building "3" takes it.
    if (!here) return;
    auto* player = parts->AddComponent<ReplayPlayer>();
    player->replay = std::move(*pending.replay);
    // An optional still holds a value after that value is moved from, so without this reset a
    // reload of the scene would attach a player with a moved-out replay.
    pending.replay.reset();
}

// Refers to the slot itself, so preparing another replay that carries its stage changes what the
// reference shows.
const StageFile& ReplayStage() {
    return Pending().stage;
}

void CopyCurrentStageCode() {
    const UserStageManager* current = UserStageManager::Instance();
    if (!current) {
        engine::Log::Warning("stage code: no stage is open");
        return;
    }
    StageFile stage;
    // The title "No Title" goes into the code as an empty one.
    stage.title = current->CurrentStageTitle == "No Title" ? std::string() : current->CurrentStageTitle;
    stage.possibleCut = current->CurrentPossibleCut;
    stage.objects = ReadLayout(current->CurrentStageInfoList).records;
    stage.objectId = current->CurrentIsReleased ? current->CurrentStageID : std::string();
    const EditorSession& session = Session();
    // The solution goes along only if it belongs to exactly this layout; after an edit the two
    // differ and it is left out.
    if (session.cleared && session.clearedLayout == current->CurrentStageInfoList)
        stage.solution = session.solution;
    // Published takes both the release flag and an ID, the same test ShareForEdit makes before it
    // gives the ID.
    const std::string code =
        MakeStageCode(stage, current->CurrentIsReleased && !current->CurrentStageID.empty());
    engine::Clipboard::SetText(code);
    engine::Log::Info("stage code: " + code);
    ShareToast::Show(engine::systemLanguage() == engine::SystemLanguage::Japanese
                         ? "ステージのコードをコピーしました"
                         : "Stage code copied: paste it to a friend");
}

void CopyReplayOfClear() {
    const ReplayRecorder* recorder = ReplayRecorder::Instance.get();
    // A missing recorder and a stage not yet cleared both end as an empty code, so one test below
    // covers them and the clipboard keeps what it held.
    const std::string code = recorder ? recorder->ReplayCodeOfClear() : std::string();
    if (code.empty()) {
        engine::Log::Warning("replay: no clear to copy");
        return;
    }
    engine::Clipboard::SetText(code);
    engine::Log::Info("replay code: " + code);
    ShareToast::Show(engine::systemLanguage() == engine::SystemLanguage::Japanese
                         ? "リプレイをコピーしました"
                         : "Replay copied: paste it to a friend");
}

}  // namespace game
