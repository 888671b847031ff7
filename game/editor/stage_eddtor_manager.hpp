#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/routine.hpp"
#include "engine/math/vector.hpp"
#include "game/editor/edit_history.hpp"
#include "game/editor/stage_layout.hpp"
#include "game/play/hint_picture.hpp"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class TrashManager;

// The stage editor: places shapes from the palette, picks, drags, turns and resizes them, sets
// weight, layer, title and cut budget, keeps the stage as a draft after every edit, undoes and
// redoes, and test-plays the stage in place.
class StageEdditorManager : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<StageEdditorManager> Instance;
    // At most this many placed objects: the 101st is still accepted.
    static constexpr int kObjectLimit = 101;
    // Released below this height, an object is deleted.
    static constexpr float kDeleteBelowY = -28.0f;
    static constexpr int kTitleLimit = 40;
    static constexpr float kGridStep = 0.5f;
    static constexpr float kKeyScaleStep = 0.2f;

    // The three containers under the placed-objects root: balls, axes, physical shapes.
    engine::Ref<engine::GameObject> ballsTra;
    engine::Ref<engine::GameObject> axesTra;
    engine::Ref<engine::GameObject> physicsObjectsTra;

    std::vector<engine::Ref<engine::GameObject>> PartsCategory;
    std::vector<engine::Ref<engine::Image>> PartsCategoryButtons;
    engine::Ref<engine::GameObject> weightUI;
    std::array<float, 2> WeightUIPositions{};
    engine::Ref<engine::Image> weightUIButton;
    engine::Ref<TrashManager> trashBox;
    engine::Ref<engine::GameObject> underMenu;
    engine::Ref<engine::GameObject> topMenu;
    // Local y of the two menus, open and closed.
    float underMenuOpenY = 0.0f;
    float underMenuClosedY = 0.0f;
    float topMenuOpenY = 0.0f;
    float topMenuClosedY = 0.0f;
    engine::Ref<engine::InputField> titleInputField;
    engine::Ref<engine::Text> titleInputFieldPlaceholder;
    engine::Ref<engine::GameObject> saveCheck;
    engine::Ref<engine::GameObject> panel_CantAdd;
    engine::Ref<engine::GameObject> playStartButton;
    engine::Ref<engine::GameObject> playStopButton;
    engine::Ref<engine::GameObject> layerChangeButton;
    engine::Ref<engine::GameObject> remainButton;
    engine::Ref<engine::GameObject> quitButton;
    engine::Ref<engine::GameObject> InEditUI;
    engine::Ref<engine::GameObject> helpPanel;
    engine::Ref<engine::Text> gridMark;

    // Test play.
    engine::Ref<engine::GameObject> DemoManagerObj;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> activatePanel;
    std::vector<engine::Ref<engine::Image>> CantCutArias;
    engine::Ref<engine::GameObject> idButton;
    engine::Ref<engine::Text> idText;
    engine::Ref<engine::GameObject> FavoUI;
    bool IsBackLoading = false;

    // Editing state.
    engine::Ref<engine::GameObject> selectedObj;
    engine::Ref<engine::GameObject> preSelectedObj;
    engine::Vector2 gapToCenter;
    float originalRotationZ = 0.0f;
    float originalDir = 0.0f;
    engine::Vector3 originalScale = engine::Vector3::one();
    float originalDisOfFins = 0.0f;
    float scaleUpRatio = 0.003f;
    int currentSortingOrder = 0;
    bool IsFirstTapByGene = false;
    bool weightUIOpen = false;
    bool gridSnap = false;
    bool playing = false;

    // Placing and the layout.
    engine::GameObject* instantiateShapeOf(int shapeIndex);
    void InstantiateObj(int index, engine::Vector2 position);
    void InstantiateObj(int index) { InstantiateObj(index, {0.0f, 0.0f}); }
    bool IsEnableAddObj();
    int PlacedCount() const;
    void setPreSelectObj(engine::GameObject* obj);
    std::vector<ObjRecord> GetCurrentObjInfoByDoubleArrayList() const;
    // Re-creates a layout's objects beside what is placed; false when a record from a newer
    // version stopped it (the please-update panel shows).
    bool SetObjs(const nlohmann::json& layout);
    void DeleteAllObjs();

    // Picking and moving.
    void hitCheck();
    void objMove();
    static float getDirection(engine::Vector2 p1, engine::Vector2 p2);
    // The two-finger turn: 30 degree steps, each 0.07 short of the multiple.
    static float TurnedRotation(float originalRotation, float dir, float originalDirection);
    // The pinch: k fifths of the scale the gesture began with.
    static int PinchSteps(float spreadPixels, float scaleUpRatio);
    bool canChangeScale(const engine::GameObject& obj) const;
    bool canChangeScaleBig(const engine::GameObject& obj) const;
    bool canChangeScaleSmall(const engine::GameObject& obj) const;
    // A pinch of the given spread on the object, as the second finger's moves give it.
    void PinchObject(engine::GameObject& obj, float spreadPixels);

    // Weight, layer, menus, title, budget.
    void ChangeWeight(int weight);
    bool CanChangeLayer() const;
    void ChangeLayerIndex(int index);
    void ChangeCategory(int index);
    void SwitchUnderMenuPosition(bool open);
    void SwitchWeightUIPosition();
    void SetTitle(const std::string& title);
    void ChangeTitle(const std::string& newTitle);
    void ChangeRemain(int remain);

    // Leaving.
    void BackButtonPressed();
    void SaveStage_Overwrite();
    void SaveStage_New();
    bool saving() const { return saving_; }
    void BackToUserStageScene();
    // Starts a new, empty stage in place of the draft.
    void DiscardDraft();

    // Desktop editing: undo and redo every edit, copy, paste, duplicate, delete, grid snap, help.
    void Undo();
    void Redo();
    void CopyPicked();
    void PastePicked();
    void DuplicatePicked();
    void DeletePicked();
    void ToggleGridSnap();
    void ToggleHelp();
    // An edit is over: it joins the history and the draft is saved.
    void CommitEdit();
    EditHistory& history();

    // Test play.
    void StartStage();
    void ActivateStageObjs();
    void activateCutSystem(bool on);
    void StopStage();
    void RetryStage();
    void CantCutAlert();
    bool activated() const { return activated_; }
    // The published stage's hint: the first cut of its author's proved solution, once the server
    // gave it; empty before, and for a stage stored without one.
    const std::vector<HintLine>& hintLines() const { return hintLines_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class EditorDesktopKeys;
    bool saving_ = false;
    void SaveToServer(bool asNew);

    engine::Transform* ContainerFor(int shapeIndex) const;
    std::vector<engine::GameObject*> PlacedObjects() const;
    void Place(engine::GameObject& object, const ObjRecordValues& record);
    void HoldStill(engine::GameObject& object);
    EditSnapshot Snapshot() const;
    void Restore(const EditSnapshot& snapshot);
    void SaveDraft();
    void OpenStage();
    void HandleKeys();
    void HandleWheelAndRightDrag();
    void Snap(engine::GameObject& object);
    void ScaleBy(engine::GameObject& object, float step);
    void TurnBy(engine::GameObject& object, float degrees);
    void PlayClick();
    engine::Vector2 PointerWorld() const;
    class Cleaver2DDemoManager* DemoManager() const;
    engine::Routine FlashCantCut();
    void FetchHint(const std::string& stageID);
    // Gives the bar, once it exists, the hint as it now stands.
    void ApplyHint();

    bool activated_ = false;
    bool editDirty_ = false;
    // The right-drag turn.
    bool rightTurning_ = false;
    float rightStartRotation_ = 0.0f;
    float rightStartDir_ = 0.0f;
    engine::Ref<engine::GameObject> rightTurned_;
    std::optional<ObjRecord> copied_;
    std::vector<HintLine> hintLines_;
};

}  // namespace game
