#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// What the hint shop asks of the stage it sells for, declared here so the shop needs to know
// nothing of the stage above it; the stage play manager answers, with its button bar.
class RewardStage {
public:
    // Marks the stage's hint as revealed and shows its picture.
    virtual void ShowHint() = 0;
    // Cuts free of charge.
    virtual void AddFreeCuts(int cutNum) = 0;
    // Cuts for hearts; with too few hearts the not-enough-hearts toast shows and nothing changes.
    virtual void BuyCuts(int cutNum, int consume) = 0;
    // Unlocks and loads the next stage; false when the skip was refused.
    virtual bool SkipStage() = 0;
    // While set the stage ignores cut input.
    virtual void SetMenuShowing(bool showing) = 0;
    // The stage has a button bar, which shows the counts below.
    virtual bool HasBar() const = 0;
    virtual void RefreshHeartText() = 0;
    virtual void UpdateHint(int remainHint) = 0;
    // Closes the bar's skin menu; false when it was not open.
    virtual bool CloseSkinMenu() = 0;
    // Hides the bar's review panel; false when it was not showing.
    virtual bool HideReviewPanel() = 0;

    // The current runtime's stage while its component lives, or null.
    static RewardStage* Current() { return dynamic_cast<RewardStage*>(current.get()); }
    // The component must also be a RewardStage.
    static void Set(engine::Behaviour* stage) { current = stage; }

protected:
    ~RewardStage() = default;

private:
    static inline engine::PerRuntimeRef<engine::Behaviour> current;
};

}  // namespace game
