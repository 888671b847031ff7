/*
 * Runs the scene after a cleared test play. Start shows the stage behind the panel and, for an
 * unpublished one, runs the publish checks, whose result decides whether the publish button works.
 * Publishing goes from AskRelease to ReleaseCurrentStage, which sends the stage and handles the
 * answer later in a callback. The stage itself lives in UserStageManager and the recorded cuts in
 * the editor session, so both are read again when the release is sent.
 */
#include "game/editor/cleaed_editor_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/system_language.hpp"
#include "engine/physics/physics_system2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/editor_session.hpp"
#include "game/editor/object_templates.hpp"
#include "game/editor/publish_checks.hpp"
#include "game/online/favorite_manager.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/shell/se_manager.hpp"
#include "game/slicing/rod_script.hpp"

namespace game {

namespace {

void PlayClick() {
    if (SEManager* se = SEManager::Instance.get(); se && se->Click) se->Click->Play();
}

// Gives a check's title in the system language. A check missing from the table is shown by its own
// id, so a new check still appears before it has a title here.
std::string CheckTitle(const std::string& check) {
    struct Title {
        const char* check;
        const char* english;
        const char* japanese;
    };
    static constexpr Title kTitles[] = {
        {"cleared", "Cleared in test play within its cuts", "テストプレイでカット数内にクリア"},
        {"replayed", "The recorded cuts clear it again", "記録したカットでもう一度クリア"},
        {"no_cut", "It does not clear with no cut", "カットなしではクリアしない"},
        {"balls_apart", "The balls start apart", "ボールは離れて始まる"},
        {"in_view", "Everything lies in the view", "すべて画面の中"},
        {"no_sliver", "No shape is too thin", "薄すぎる形はない"},
    };
    const bool japanese = engine::systemLanguage() == engine::SystemLanguage::Japanese;
    for (const Title& title : kTitles) {
        if (check == title.check) return japanese ? title.japanese : title.english;
    }
    return check;
}

// The cuts as a release carries them: the same form as a stage file's "solution".
nlohmann::json SolutionJson(const std::vector<StageSolutionCut>& cuts) {
    // Made an array from the start, because a default json value is null and a stage with no cuts
    // must still give an empty list.
    nlohmann::json out = nlohmann::json::array();
    for (const StageSolutionCut& cut : cuts) {
        // The outer list holds pairs that begin with a string, so it becomes an object, while each
        // pair of numbers becomes a two-element array.
        out.push_back({{"press", cut.press},
                       {"release", cut.release},
                       {"from", {static_cast<double>(cut.from.x), static_cast<double>(cut.from.y)}},
                       {"to", {static_cast<double>(cut.to.x), static_cast<double>(cut.to.y)}}});
    }
    return out;
}

// The server's own words for a refusal when it gave some, else what the connection saw.
std::string RefusalReason(const OnlineAnswer& answer) {
    // The answer may hold no json object, and "error" may be something other than a string, so
    // both are tested before the text is taken. With neither words nor a connection error, the
    // reason is the bare status, such as "status 500".
    if (answer.json.is_object()) {
        const auto error = answer.json.find("error");
        if (error != answer.json.end() && error->is_string()) return error->get<std::string>();
    }
    return answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error;
}

}  // namespace

StageFile CleaedEditorManager::CurrentStage() const {
    StageFile file;
    file.name = "the opened stage";
    const UserStageManager* stage = UserStageManager::Instance();
    if (!stage) return file;
    // "No Title" stands for a stage without a title, so the file gets an empty one. Without a
    // UserStageManager the file carries only its name and has no objects.
    file.title = stage->CurrentStageTitle == "No Title" ? std::string() : stage->CurrentStageTitle;
    file.possibleCut = stage->CurrentPossibleCut;
    file.objects = ReadLayout(stage->CurrentStageInfoList).records;
    return file;
}

// Lists the direct children of the containers, in container order, as plain pointers that own
// nothing. ShowStage must have filled the containers first, or the checks would have no objects to
// measure.
std::vector<engine::GameObject*> CleaedEditorManager::Placed() const {
    std::vector<engine::GameObject*> placed;
    for (const auto& container : containers) {
        if (!container) continue;
        for (engine::Transform* child : container->transform().children())
            placed.push_back(&child->gameObject());
    }
    return placed;
}

// The stage stands behind the panel as it was when the test play began, held still.
void CleaedEditorManager::ShowStage(const StageFile& file) {
    // ContainerOf turns a shape index into a slot that is used directly as an index below, so with
    // fewer than three containers nothing is shown.
    if (containers.size() < 3) return;
    for (const ObjRecordValues& record : file.objects) {
        const auto slot = static_cast<size_t>(ContainerOf(record.shapeIndex));
        if (!containers[slot]) continue;
        engine::GameObject* object = InstantiateShapeOf(record.shapeIndex, &containers[slot]->transform());
        if (!object) continue;
        object->transform().setPosition({record.x, record.y, 0.0f});
        object->transform().setRotation(record.rotation);
        // A record without a scale keeps the one its shape was created with.
        if (record.scale) object->transform().setLocalScale({(*record.scale)[0], (*record.scale)[1], 1.0f});
        if (auto* body = object->GetComponent<engine::Rigidbody2D>(); body && !object->isStatic()) {
            // Kinematic bodies are not moved by gravity or contacts, so the shapes stay where the
            // layout put them. Static ones need no change.
            body->setIsKinematic(true);
        }
        // Only a picture: nothing here may be cut.
        if (auto* rod = object->GetComponent<RodScript>()) rod->CantCut = true;
    }
}

// The order matters: the stage is shown, the bodies are synced to it, and only then do the checks
// measure the objects. A published stage returns before the checks, since it has nothing left to
// prove.
void CleaedEditorManager::Start() {
    const UserStageManager* stage = UserStageManager::Instance();
    const bool released = stage && stage->CurrentIsReleased;
    // Kept apart from CurrentIsReleased, which a release made in this scene turns true. This one
    // stays as it was on entry, so the author's own test play is not counted as a play.
    playedReleased_ = released;
    if (button_Editor) button_Editor->SetActive(!released);
    if (button_Editor_Released) button_Editor_Released->SetActive(released);
    if (releaseCheckPanel) releaseCheckPanel->SetActive(false);
    StageFile file = CurrentStage();
    ShowStage(file);
    if (released) {
        if (FavoriteManager* favorite = FavoriteManager::Instance()) favorite->SetFavo();
        return;
    }
    EditorSession& session = Session();
    // The shapes' bodies are where their objects stand before the checks measure them.
    engine::PhysicsSystem2D::Get().SyncTransforms();
    checks = RunPublishChecks(file, Placed(), session);
    std::string shown;
    for (const StageCheckLine& line : checks) {
        // Each check takes one line, and a failed one adds its detail, indented, on a second line
        // and in the log.
        shown += std::string(line.passed ? "✔ " : "✘ ") + CheckTitle(line.check) + "\n";
        if (!line.passed) {
            shown += "    " + line.detail + "\n";
            engine::Log::Info("check " + line.check + " failed: " + line.detail);
        }
    }
    if (checksText) checksText->setText(shown);
    if (auto* button = releaseButton ? releaseButton->GetComponent<engine::Button>() : nullptr) {
        button->setInteractable(AllPassed(checks));
    }
    // The draft keeps the checks and the solution they proved.
    if (!session.draftPath.empty()) {
        file.checks = checks;
        // The checks are saved whether or not they passed, but the solution only when the session
        // has a clearing play behind it.
        if (session.cleared) file.solution = session.solution;
        SaveStageFile(session.draftPath, file);
    }
}

void CleaedEditorManager::BackToEditor() {
    PlayClick();
    // Counted before the scene is left, while the favourite still stands as the player set it.
    RecordClearedPlay();
    if (UserStageManager* stage = UserStageManager::Instance()) stage->MovePlayToCurrentEditorScene();
}

void CleaedEditorManager::BackToUserStageScene() {
    PlayClick();
    RecordClearedPlay();
    if (UserStageManager* stage = UserStageManager::Instance()) stage->BackToUserStageScene();
}

// Each lap of a published stage counts one cleared play, with the favourite as the player left it;
// the test play that cleared a stage before its author published it here is no play of it.
void CleaedEditorManager::RecordClearedPlay() {
    if (!playedReleased_) return;
    if (FavoriteManager* favorite = FavoriteManager::Instance()) favorite->FavoCheckInBack(true);
}

// Only opens the confirmation; nothing is sent until ReleaseCurrentStage. The checks are tested
// here as well as on the button, so a call from elsewhere is refused too.
void CleaedEditorManager::AskRelease() {
    PlayClick();
    if (!AllPassed(checks)) {
        engine::Log::Info("the stage cannot be published until every check passes");
        return;
    }
    if (releaseCheckPanel) releaseCheckPanel->SetActive(true);
}

// Keeps the flag and the confirmation button in step: the flag turns away a second call, and the
// button shows that it would be turned away.
void CleaedEditorManager::SetReleasing(bool releasing) {
    releasing_ = releasing;
    if (auto* button =
            releaseConfirmButton ? releaseConfirmButton->GetComponent<engine::Button>() : nullptr) {
        button->setInteractable(!releasing);
    }
}

void CleaedEditorManager::ShowVerdict(const std::string& english, const std::string& japanese) {
    const bool inJapanese = engine::systemLanguage() == engine::SystemLanguage::Japanese;
    if (verdictText) verdictText->setText(inJapanese ? japanese : english);
}

void CleaedEditorManager::ReleaseCurrentStage() {
    // A second press while the first release is on its way would publish the stage twice.
    if (releasing_) {
        engine::Log::Info("ReleaseCurrentStage: a release is already on its way");
        return;
    }
    PlayClick();
    UserStageManager* stage = UserStageManager::Instance();
    // Tested again at the moment of sending. After a release made here CurrentIsReleased is true,
    // so the same stage cannot be sent once more from this scene.
    if (!stage || stage->CurrentIsReleased || !AllPassed(checks)) {
        engine::Log::Info("ReleaseCurrentStage: nothing to publish");
        if (releaseCheckPanel) releaseCheckPanel->SetActive(false);
        return;
    }
    const EditorSession& session = Session();
    // The cuts count only for the very layout they cleared, so the stored layout must equal the
    // current one exactly. One moved shape is enough to send an empty list instead.
    if (session.cleared && session.clearedLayout == stage->CurrentStageInfoList) {
        stage->CurrentSolution = SolutionJson(session.solution);
    } else {
        // Cuts recorded on another layout prove nothing about this one; the server will say so.
        engine::Log::Info("ReleaseCurrentStage: no recorded cuts for this layout");
        stage->CurrentSolution = nlohmann::json::array();
    }
    // Set before the request goes out. If the answer arrived during the call itself, setting it
    // afterwards would leave the button dead for good.
    SetReleasing(true);
    ShowVerdict("Sending…", "送信中…");
    stage->AttachAsBrowser();
    // The answer can come after the player has left, so the callback holds references it can test
    // instead of a bare this pointer.
    engine::Ref<CleaedEditorManager> self = this;
    engine::Ref<UserStageManager> held = stage;
    // Serves twice: as the answer to the release itself, and as the failure handler when no
    // session can be made. Either way the waiting state ends here.
    StageDataSaveSystem::Done answered = [self, held](const OnlineAnswer& answer) {
        if (!self || !held) {
            engine::Log::Info("ReleaseCurrentStage: the answer came after its scene was gone; status " +
                              std::to_string(answer.status));
            return;
        }
        // Comes before the outcome is looked at, so a refused release leaves the button working
        // for another try.
        self->SetReleasing(false);
        if (self->releaseCheckPanel) self->releaseCheckPanel->SetActive(false);
        if (!answer.ok()) {
            const std::string reason = RefusalReason(answer);
            engine::Log::Info("release refused: " + reason);
            self->ShowVerdict("Not published: " + reason, "公開できませんでした: " + reason);
            return;
        }
        // Takes the id from the answer when it is a string, and otherwise keeps the one the stage
        // already had.
        std::string id = held->CurrentStageID;
        if (answer.json.is_object() && answer.json.contains("objectId") &&
            answer.json["objectId"].is_string())
            id = answer.json["objectId"].get<std::string>();
        held->CurrentStageID = id;
        // From here AndroidBack leads to the stage browser instead of the editor, and a further
        // release is turned away.
        held->CurrentIsReleased = true;
        MarkDraftPublished(id);
        engine::Log::Info("release published: " + id);
        self->ShowVerdict("Published! ID : " + id, "公開しました！ ID : " + id);
        // From here the stage is played as every player plays it.
        if (self->button_Editor) self->button_Editor->SetActive(false);
        if (self->button_Editor_Released) self->button_Editor_Released->SetActive(true);
        if (FavoriteManager* favorite = FavoriteManager::Instance()) favorite->SetFavo();
    };
    // A stage made before the online stages were ever opened needs the account made first.
    StageDataSaveSystem::WithSession([answered] { StageDataSaveSystem::ReleaseCurrentStage(answered); },
                                     answered);
}

// A published stage goes to the browser even if the confirmation is open. Otherwise an open
// confirmation is closed first, and only the next press returns to the editor. Closing it does not
// cancel a release on its way, so its answer still arrives.
void CleaedEditorManager::AndroidBack() {
    const UserStageManager* stage = UserStageManager::Instance();
    if (stage && stage->CurrentIsReleased) {
        BackToUserStageScene();
    } else if (releaseCheckPanel && releaseCheckPanel->activeSelf()) {
        releaseCheckPanel->SetActive(false);
    } else {
        BackToEditor();
    }
}

}  // namespace game
