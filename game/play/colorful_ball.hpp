#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation.hpp"
#include "engine/animation/animation_event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace game {

// The clear effect: the merged ball that shows the clear panel and, once the player has chosen,
// carries itself into the next scene as the transition. Its own animation drives it through
// the events below; the panel's buttons resume it.
class ColorfulBall : public SingletonBehaviourWithDestroy<ColorfulBall>,
                     public engine::AnimationEventReceiver {
public:
    static constexpr float kVibrateDelaySeconds = 0.1f;

    // The prefab of the clear camera.
    std::string Cam_ColorfulBall;
    std::shared_ptr<engine::AsyncOperation> asyOp;
    engine::Ref<engine::Animation> ator;
    // Parameters of the analytics event.
    std::map<std::string, int> dict;

    void SceneMoveAnimStart();
    // Pauses the animation under the clear panel until a panel button resumes it.
    void ShowOverPlane();
    void SceneMove();
    void OpenSoundPlay();
    void SceneMoveAnimFinish();
    void SendAnalytics();

    void LoadSceneAsyncClicked(const std::string& sceneName);
    void NextSceneClicked();
    void RestartScene();
    void HomeSceneClicked();

    void OnAnimationEvent(const engine::AnimationEvent& event) override;

protected:
    void Start() override;

private:
    void Resume();
    engine::Routine Vibrate();
};

}  // namespace game
