#pragma once

#include "engine/core/game_object.hpp"
#include "game/shell/singleton.hpp"

namespace engine {
class Button;
}

namespace game {

// The fail panel: skip the stage for hearts or a video, retry, or go home.
class FailedOverController : public Singleton<FailedOverController> {
public:
    static constexpr int kSkipPrice = 5;

    // Skips the stage with a video.
    engine::Ref<engine::Button> adbutton;

    // Takes kSkipPrice hearts and skips; with fewer hearts, or when the skip is refused, nothing
    // changes.
    void ConsumeHeartSkip();
    // Skips once a video has paid; false when no video could be shown.
    bool AdSkip();
    void Restart(engine::GameObject* obj);
    void Home();

protected:
    void Start() override;
};

}  // namespace game
