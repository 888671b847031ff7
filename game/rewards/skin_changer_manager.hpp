#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Sprite;
class Text;
}  // namespace engine

namespace game {

class PageScrollRect_Item;
class SkinUnlocker;

// The ball-skin menu of a stage: one round button per skin in a vertical list, the selected one
// enlarged and framed, locked ones black with what they still need, new ones badged; a skin is
// taken for a rewarded video and the stage restarts with it. Each stage scene has its own.
class SkinChangerManager : public engine::Behaviour {
public:
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kSelectedScale = 1.2f;

    // This scene's manager, found on demand.
    static SkinChangerManager* Instance();

    // Scene values. The list's content: child k is the button of skin k.
    engine::Ref<engine::GameObject> content_ball_tra;
    // The first button (skin 0).
    engine::Ref<engine::GameObject> ballButton_original;
    engine::Ref<PageScrollRect_Item> psr_ball;
    // Covers the selection while its skin is locked.
    engine::Ref<engine::GameObject> lockedObj;
    engine::Ref<SkinUnlocker> skinUnlocker;
    engine::Ref<engine::Text> unlockText;
    // The new-skin announcement.
    engine::Ref<engine::GameObject> alert;
    engine::Ref<engine::GameObject> skinMenu;
    // The skin atlas: sprite "ball_" + k is the art file Atlas_Ball + k + ".svg".
    std::string Atlas_Ball = "art/ball_";
    // Makes skin k's button beside the original, showing the sprite (the engine copies no
    // objects, so the scene says how its buttons are made).
    std::function<engine::GameObject*(engine::Transform& parent, int index, std::shared_ptr<engine::Sprite>)>
        makeButton;

    engine::Ref<engine::GameObject> selectedBall;
    int currentIndex_ball = 0;
    engine::Tween tween;

    // The atlas sprite "ball_" + index, empty when there is none or its art cannot be read.
    std::shared_ptr<engine::Sprite> GetSprite_Ball(int index, float pixelsPerUnit = 100.0f) const;
    int SkinCount() const;
    void SelectSkin_Ball(int index, bool isContentMove);
    void SelectSkin_Ball(engine::Transform* button);
    void SelectSkin_Ball();
    void ContentMove();
    // Takes the selected skin for a video. The skin is the one selected at the press, and a
    // locked one is refused.
    bool ChangeSkin_Ball();
    void TweenKill();
    void CheckUnlockedAll_Ball();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MoveTo(int index);
    engine::GameObject* Button(int index) const;

    static inline engine::PerRuntimeRef<SkinChangerManager> instance_;
};

// Applies the chosen skin to the stage's balls; the scene's own art stays for skin 0, or when the
// chosen skin's art is missing.
void ApplyBallSkin(engine::GameObject& ballA, engine::GameObject* ballB);

}  // namespace game
