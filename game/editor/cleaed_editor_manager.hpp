#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "game/editor/stage_file.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace engine {
class Text;
}

namespace game {

// The scene after a test play clears: back to the editor, publish after a confirmation, or back
// to the stage browser; the pre-publish checks are run and shown here, each naming the object at
// fault, and kept with the draft.
class CleaedEditorManager : public SingletonBehaviour<CleaedEditorManager> {
public:
    engine::Ref<engine::GameObject> button_Editor;
    engine::Ref<engine::GameObject> button_Editor_Released;
    engine::Ref<engine::GameObject> releaseCheckPanel;
    // The publish button; only live when every check passed.
    engine::Ref<engine::GameObject> releaseButton;
    engine::Ref<engine::Text> checksText;
    // The confirmation's publish button: dead while a release is on its way.
    engine::Ref<engine::GameObject> releaseConfirmButton;
    // What the server said of the release: published, or why not.
    engine::Ref<engine::Text> verdictText;
    // The placed-objects root's containers the stage is shown in.
    std::vector<engine::Ref<engine::GameObject>> containers;

    std::vector<StageCheckLine> checks;

    void BackToEditor();
    void BackToUserStageScene();
    // Opens the confirmation, when the checks allow publishing.
    void AskRelease();
    // Sends the stage and the cuts that cleared it; the server replays them before it publishes.
    void ReleaseCurrentStage();
    bool releasing() const { return releasing_; }
    void AndroidBack();

protected:
    void Start() override;

private:
    bool releasing_ = false;
    // The stage was published when its play began: leaving counts that play.
    bool playedReleased_ = false;
    void SetReleasing(bool releasing);
    void RecordClearedPlay();
    void ShowVerdict(const std::string& english, const std::string& japanese);
    StageFile CurrentStage() const;
    void ShowStage(const StageFile& file);
    std::vector<engine::GameObject*> Placed() const;
};

}  // namespace game
