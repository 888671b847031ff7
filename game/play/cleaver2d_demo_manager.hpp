#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/math/vector.hpp"
#include "game/rewards/reward_stage.hpp"
#include "game/slicing/cleaver2d_slice_info.hpp"
#include "game/slicing/slice_stage.hpp"

namespace game {

class ButtonScript;
class CutPreview;
class GuideLine;

// The spine of a stage scene: it creates what every stage needs, turns the one-finger drag into a
// cut, tidies the pieces a cut leaves and keeps the stage's cut budget.
//
// A stage scene adds it while the scene is being built and sets the scene values right after;
// it wakes only once the whole scene exists, so those values are in place by then.
class Cleaver2DDemoManager : public engine::Behaviour, public SliceStage, public RewardStage {
public:
    // Set when the manager wakes; the last one created.
    static inline engine::PerRuntimeRef<Cleaver2DDemoManager> Instance;

    // Scene values.
    int possibleCount = 0;
    bool inEditor = false;
    // The scene only shows a stage: no set-up, no per-frame work.
    bool isClearedScene = false;
    // A stage a player made, played as a stage scene of its own (the server's replay of a
    // release, the editor's checks): it is no numbered stage and has no next one.
    bool isPlayerStage = false;
    // A published player stage played in the editor: its hint is bought and kept under this ID.
    std::string playerStageID;
    // The start screen's playable demo: no button bar, and its first cut moves the screen aside.
    bool IsStartScene = false;
    // The tutorial stage: hand shows between gestures until the first counted cut.
    bool isFirstScene = false;
    engine::Ref<engine::GameObject> hand;
    // Pieces that physics moves fade out and go.
    bool m_FadeFragments = false;
    // The scene's guide: start dot, end dot and a GuideLine, as children 0, 1 and 2.
    engine::Ref<engine::GameObject> inputSupporter;

    // The budget's high-water mark.
    int totalOpportunities = 0;
    // Cuts left after the most recent counted cut; 0 until the first one. The star rating reads it.
    int curOpportunities = 0;
    // A cut has been counted. Until then curOpportunities says nothing, and a clear (opening a cup
    // or an L is not counted) rates with the cuts left at the clear: CutsLeftToRate.
    bool anyCutCounted = false;
    // The slicing engine refuses to cut while this is false.
    bool isCutEnable = true;
    bool isFirstCut = true;

    // Filled by the slicing engine during a cut and emptied in the same frame.
    std::vector<Cleaver2DSliceInfo> m_SlicedSpriteInfo;
    engine::Ref<engine::GameObject> startDot;
    engine::Ref<engine::GameObject> endDot;
    engine::Ref<GuideLine> line;
    // World points of the press and of the latest held position; z stays 0.
    engine::Vector3 cutStartVec;
    engine::Vector3 cutEndVec;
    // A held frame has passed since the press; only then does a release cut.
    bool OkDuration = false;
    // The press was refused (the editor's no-cut area): the gesture is over until the next press.
    bool pressRefused = false;
    // Aiming aids: the outlines of what the release would cut and the Shift snap of the line's
    // angle. The tutorial stage goes without them, so its first cut looks as the hand shows it.
    bool aimAids = true;
    engine::Ref<CutPreview> cutPreview;

    engine::Ref<engine::GameObject> Buttons;
    engine::Ref<ButtonScript> buttonScript;
    // The stage is cleared; navigation requests are ignored from then on.
    bool IsBallBumped = false;
    // A menu is open: the gesture and the piece tidying wait.
    bool MenuShowing = false;
    // The fail panel, once it has been shown in this scene.
    engine::Ref<engine::GameObject> failedOver;

    // Shows possibleCount on the button bar, when there is one.
    void UpdateText();
    // Counts one cut; cutting stops once the budget is used up.
    void PlusCount();
    // The cuts left that a clear now would be rated by.
    int CutsLeftToRate() const { return anyCutCounted ? curOpportunities : possibleCount; }

    // The slicer's questions: cutting is allowed while the budget lasts, and always in the
    // cleared editor; every cut that split something is counted.
    bool AllowsCut() const override;
    void CountCut() override { PlusCount(); }
    // Free cuts, which also re-enable cutting.
    void RefreshCutCount(int cutNum);
    void AddPossibleCount(int cutNum) { RefreshCutCount(cutNum); }
    // Bought cuts: cutNum cuts for consume hearts; with too few hearts, the toast and nothing else.
    void AddPossibleCount(int cutNum, int consume);

    // At most once per scene, and never once the stage is cleared.
    void ShowFailedOver();
    // A ball fell out of the stage.
    void PawnRestButton();
    // The clear: the bar's centre retry has nothing left to offer.
    void DelRestButton();
    // The bar's hint button: a hint already bought shows again, and the hint menu opens.
    void HintButton();
    // Marks the stage's hint as revealed and lets the bar show it.
    void ShowHint() override;
    // The stage a bought hint is kept for: the scene's name, or a player stage's ID.
    std::string HintStageName() const;

    // The hint shop's questions, answered with the bar.
    void AddFreeCuts(int cutNum) override { RefreshCutCount(cutNum); }
    void BuyCuts(int cutNum, int consume) override { AddPossibleCount(cutNum, consume); }
    bool SkipStage() override { return NextScene2(); }
    void SetMenuShowing(bool showing) override { MenuShowing = showing; }
    bool HasBar() const override { return static_cast<bool>(buttonScript); }
    void RefreshHeartText() override;
    void UpdateHint(int remainHint) override;
    bool CloseSkinMenu() override;
    bool HideReviewPanel() override;

    void SkinMenuOpen() { MenuShowing = true; }
    void SkinMenuClose() { MenuShowing = false; }

    // The editor's test play: it flashes its no-cut areas on a refused cut, and a clear after the
    // player has left the stage is ignored.
    std::function<void()> editorCantCutAlert;
    std::function<void()> editorRetry;
    std::function<void()> editorBack;
    bool clearIgnored = false;
    // The editor sets a stage's budget; remainCut is stored by the editor for its stage.
    void ChangeRemain(int remainCut);
    // A test play starts or restarts with the stage's budget.
    void ChangeRemainBefore(int currentPossibleCut);

    // Beyond the view's sides: the editor refuses cuts there.
    static bool isCantCutArea(float x) { return x > 20.0f || x < -20.0f; }
    // A press or release the editor refuses for where it is.
    void cantCutAlert();

    // Position in the scene list from which going back is refused, whatever scene sits there.
    static constexpr int kNoBackSceneIndex = 3;

    // How the manager asked to leave its scene.
    struct SceneRequest {
        enum class Kind { AtOnce, Fade, Transition };
        std::string scene;
        Kind kind = Kind::AtOnce;
        float fadeSeconds = 0.0f;
        bool operator==(const SceneRequest&) const = default;
    };

    // Navigation. Once the stage is cleared only the clear panel moves on, so all but OnHomeScene
    // do nothing then; once one load has been asked for, the others do nothing either.
    // A load that succeeds outside a frame unloads the manager before the call returns.
    void NextScene();
    // True when the skip happened and its load was started, so that a price is only charged then.
    bool NextScene2() { return NextScene_Direct(); }
    bool NextScene_Direct();
    void SkipOneUnlock(const std::string& unlockStageName);
    void BackScene();
    void ResetScene();
    void HomeScene();
    void HomeScene(bool isBallBumped);
    void OnHomeScene();
    // The load this manager started, if any.
    const std::optional<SceneRequest>& sceneRequest() const { return sceneRequest_; }

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void CreateSharedObjects();
    // The skip and free-hint alerts the previous stage asked for.
    void ShowCarriedOverAlerts();
    void SetUpButtons();
    void ApplyTallScreen();
    void TakeGuide();
    void ShowGuide(bool shown);

    void OnPress(engine::Vector3 point);
    void OnHeld(engine::Vector3 point);
    void OnRelease(engine::Vector3 point);
    void ShowPreview(engine::Vector3 end);
    void TidySlicedPieces();

    bool LoadPending() const { return sceneRequest_.has_value(); }
    // A request made before the clear sounds, even one that a pending load turns away.
    static void NavigationSound();
    // One per kind of load, so that the fade and the transition replace only these bodies.
    void LoadAtOnce(int buildIndex);
    void LoadThroughFade(int buildIndex, float seconds);
    bool LoadThroughTransition(const std::string& name);
    bool Request(SceneRequest request);
    void LoadFailed();

    std::optional<SceneRequest> sceneRequest_;
    // The button bar and background are made once per scene, however often the editor switches
    // the manager on for a test play.
    bool setUp_ = false;
};

}  // namespace game
