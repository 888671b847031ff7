#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The stage's button bar: the counts the player keeps an eye on and the buttons that leave or
// restart the stage. It also answers a cut refused for want of cuts, which is how a stage is lost.
class ButtonScript : public engine::Behaviour {
public:
    // Above this many hints the count is shown as the infinity marker.
    static constexpr int kInfiniteHints = 1000;
    static constexpr float kFailDelaySeconds = 3.0f;
    static constexpr float kPulseStepSeconds = 0.2f;

    engine::Ref<engine::Text> remainCutText;
    // May be absent: the count is then not shown.
    engine::Ref<engine::Text> remainHintText;
    engine::Ref<engine::GameObject> button_quit;
    engine::Ref<engine::GameObject> button_retry;
    engine::Ref<engine::GameObject> button_next;
    engine::Ref<engine::GameObject> button_hint;
    engine::Ref<engine::GameObject> infinityModeImage;
    engine::Ref<engine::Text> heartAmountText;

    bool isOver = false;

    // Bound to the bar's buttons.
    void Reset();
    void Next();
    void Back();
    void Home();
    void Hint();

    void UpdateText(int possibleCount);
    void UpdateHint(int remainHint);
    void RefreshHeartText();
    // The player released a cut with no cuts left.
    void CantCutAction();

    void Describe(nlohmann::json& fields) const override;

protected:
    void Start() override;

private:
    void InfinityMode();
    engine::Routine ShowFailedOverLater();
};

}  // namespace game
