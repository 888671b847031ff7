#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

// Lets a player report somebody else's published stage to the moderators with one of a few
// reasons, once per stage: the control shows only for such a stage, and goes once it is sent.
class StageReporter : public engine::Behaviour {
public:
    static inline engine::PerRuntimeRef<StageReporter> Instance;

    engine::Ref<engine::GameObject> reportButton;
    engine::Ref<engine::GameObject> reasonPanel;
    // What went wrong with the last try, shown on the panel, which stays open for another.
    engine::Ref<engine::Text> problemText;
    engine::Ref<engine::CanvasGroup> thanksToast;

    // Shows the control when the opened stage is published and not the player's own.
    void OfferFor(const std::string& stageID);
    void OpenReasons();
    void CloseReasons();
    // reason: one of the server's reasons ("offensive", "broken", "spam", "stolen", "other").
    void Report(std::string_view reason);
    bool sending() const { return sending_; }
    // Stages this player reported in this run.
    static bool AlreadyReported(const std::string& stageID);

protected:
    void Awake() override;

private:
    std::string stageID_;
    bool sending_ = false;
    void ShowThanks();
};

}  // namespace game
