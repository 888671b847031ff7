#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "game/rewards/ui_timer.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// The stage's shop counter: the hint menu sells a look at the hint and one extra cut for hearts
// or a video; the skip alert and the free-hint alert offer a skip and a hint for a video; the home
// screen's unlock alert unlocks a stage for a video. It closes its own panels on the back key.
class HintManager : public SingletonBehaviour<HintManager> {
public:
    static constexpr int kPrice = 5;
    static constexpr int kInfiniteHints = 1000;
    static constexpr float kPulseWaitSeconds = 20.0f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr int kPulseSwings = 8;
    static constexpr float kLoadingCheckSeconds = 5.0f;

    // Scene values. The two markers give the menu's hidden and shown poses.
    engine::Ref<engine::GameObject> startPosi;
    engine::Ref<engine::GameObject> endPosi;
    engine::Ref<engine::GameObject> hintMenu;
    engine::Ref<engine::GameObject> hintMenuBackground;
    // Disabled while the menu is open, and the object that pulses now and then to be noticed.
    engine::Ref<engine::GameObject> hintButton;
    engine::Ref<UITimer> skipTimer;
    engine::Ref<UITimer> freeHintTimer;
    engine::Ref<engine::GameObject> loadingPanel;
    // What the home screen's unlock alert grants once its video has paid.
    std::function<void()> oneUnlock;

    bool isLoading = false;

    void ShowMenu();
    // Does nothing unless the menu is open, so a late close cannot clear another panel's hold on
    // the stage's input.
    void CloseMenu();
    bool MenuOpen() const { return menuOpen_; }

    void ConsumptionHeartAddHint();
    // False when no video could be shown; the same for the other video offers.
    bool ShowAdReward();
    void ConsumptionHeartAddCutCount();
    bool AddCuterNumAdVideo();
    bool ShowAdReward_Skip();
    bool ShowAdReward_OneUnlock();
    // Shows the loading panel and waits for it to be dismissed; it grants nothing, so no control
    // of the game leads here.
    void ShowAdReward_TimeUnlock();
    void GetHint(int num);

    void ShowAlert_Skip_NoCountDown();
    void ShowAlert_Skip();
    void ShowAlert_FreeHint();

    void LoadStart();
    void LoadFinish();
    // The back key: false when it closed something, true when there was nothing to close.
    bool EspCheck_Home();
    bool EspCheck_InGame();

    // The stage's hint is already revealed: a further look costs nothing.
    static bool HintOwned();

protected:
    void Start() override;

private:
    // The stage's hint revealed and the menu closed.
    void RevealHint();
    bool SkipAlertPossible() const;
    engine::Routine Pulse();
    engine::Routine LoadingWait();

    bool menuOpen_ = false;
};

}  // namespace game
