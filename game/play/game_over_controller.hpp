#pragma once

#include <array>
#include <memory>

#include "engine/animation/animation_event.hpp"
#include "engine/core/game_object.hpp"
#include "game/shell/singleton.hpp"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class StarSound;

// The clear panel: it shows this play's stars, pays one heart per star as it opens and hands
// the player's next step to the clear effect.
class GameOverController : public Singleton<GameOverController>, public engine::AnimationEventReceiver {
public:
    // The three star slots in order, then one child that is not a slot.
    engine::Ref<engine::GameObject> starContent;
    std::shared_ptr<engine::Sprite> colorfulStar;
    std::array<engine::Ref<StarSound>, 3> starSounds;
    // Doubles the reward with a video.
    engine::Ref<engine::Button> adbutton;
    engine::Ref<engine::Text> rewardText;

    void NextLevel();
    void Restart();
    void Home();
    // Once per panel: the doubled reward moves on, and a second press pays nothing more.
    void DoubleAdVideo();
    // Pays the reward once more, then goes on to the next stage.
    void AdVideoCompleted();
    bool doubled() const { return doubled_; }
    // Called by the panel's animation, one slot after another.
    void PlaySound(int i);

    void OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void Start() override;

private:
    void ShowRating();

    bool doubled_ = false;
};

}  // namespace game
