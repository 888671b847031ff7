#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/play/hint_picture.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The stage's button bar: the counts the player keeps an eye on and the buttons that leave or
// restart the stage. It also answers a cut refused for want of cuts, which is how a stage is lost,
// reveals the stage's hint picture and asks for a review after a few chosen stages.
class ButtonScript : public engine::Behaviour {
public:
    // Above this many hints the count is shown as the infinity marker.
    static constexpr int kInfiniteHints = 1000;
    static constexpr float kFailDelaySeconds = 3.0f;
    static constexpr float kPulseStepSeconds = 0.2f;
    // About five and a half turns of the pressed retry's icon.
    static constexpr float kRetrySpinDegrees = 2000.0f;
    static constexpr float kRetrySpinSeconds = 2.0f;
    // The last cut often clears the stage a moment later: the centre retry waits that long
    // before it offers itself.
    static constexpr float kRetryCenterDelaySeconds = 1.5f;
    static constexpr float kRetryCenterPopSeconds = 0.3f;

    engine::Ref<engine::Text> remainCutText;
    // May be absent: the count is then not shown.
    engine::Ref<engine::Text> remainHintText;
    engine::Ref<engine::GameObject> button_quit;
    engine::Ref<engine::GameObject> button_share;
    engine::Ref<engine::GameObject> button_retry;
    engine::Ref<engine::GameObject> button_next;
    engine::Ref<engine::GameObject> button_hint;
    engine::Ref<engine::GameObject> button_skin;
    engine::Ref<engine::GameObject> button_retry_center;
    // Its children are hint pictures, each named after the stage scene it belongs to.
    engine::Ref<engine::GameObject> hintsObject;
    engine::Ref<engine::GameObject> infinityModeImage;
    engine::Ref<engine::Text> heartAmountText;
    // Asks for a review where the store's own prompt is not available.
    engine::Ref<engine::GameObject> reviewPanel;
    // The ball-skin menu; while it is absent the skin button stays hidden.
    engine::Ref<engine::GameObject> skinMenu;

    // The spinning retry has not been used yet.
    bool isFirst = true;
    bool isOver = false;

    // Bound to the bar's buttons.
    void Reset();
    void Next();
    void Next2();
    void Back();
    void Home();
    void Hint();
    void SkinMenuOpen();
    void SkinMenuClose();

    // With no cuts left the centre retry follows a little later, unless the stage clears first;
    // cuts added back hide it again.
    void UpdateText(int possibleCount);
    void UpdateHint(int remainHint);
    void RefreshHeartText();
    // The player released a cut with no cuts left.
    void CantCutAction();
    // Reveals this stage's hint picture.
    void ShowHint();
    // Gives the stage its hint picture of these lines, in place of any it had; the hint button
    // only takes presses while there is one.
    void SetHintLines(const std::vector<HintLine>& lines);
    // The fail panel's retry: obj is the pressed control, whose first child (its icon) spins.
    // Only the first press counts.
    void ResettWithRotate(engine::GameObject* obj);
    // The back key: false when it closed the skin menu, true when there was nothing to close.
    bool EspCheck_InGame();
    // The back key: true when it hid the review panel, which leaves the player where the panel
    // found them, the way on it was holding dropped.
    bool HideReviewPanel();

    // Asks once for a review after each of a few chosen stages, judged by the stage just played.
    void pleaseReview();
    // The same; then runs next at once, or once the player has answered the review panel.
    void pleaseReview(std::function<void()> next);
    // Bound to the review panel's buttons: both close it and go on with what was waiting.
    void ReviewRate();
    void ReviewLater();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;

private:
    void InfinityMode();
    void CloseReviewPanel();
    engine::Routine ShowFailedOverLater();
    engine::Routine ResetNextFrame();
    engine::Routine ShowRetryCenterLater();

    std::function<void()> afterReview_;
};

// The clear panel's way on, past the review request of the bar in the scene (if there is one).
void ReviewThen(std::function<void()> next);

// The hearts now owned, on the bar in the scene (if there is one).
void RefreshBarHearts();

// The back key in a stage, before it leaves: closes the skin menu, else the review panel, of the
// bar in the scene. True when there was nothing of the bar's to close (or no bar).
bool EspCheck_InGameBar();

}  // namespace game
