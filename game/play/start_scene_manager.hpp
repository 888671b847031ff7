#pragma once

#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"

namespace game {

class MainSoundScript;

// The start screen: it holds the home screen loaded but hidden, and after the player's first
// cut slides its own content away and lets the home screen appear underneath.
class StartSceneManager : public engine::Behaviour {
public:
    // Set when the manager wakes; the last one created.
    static inline engine::PerRuntimeRef<StartSceneManager> Instance;

    // Scene values: what slides away, and the marker whose y it slides to.
    engine::Ref<engine::GameObject> cutStartUnder;
    engine::Ref<engine::GameObject> position2;
    // The background load of "Home", held back until the slide is over.
    std::shared_ptr<engine::AsyncOperation> loadRequest;

    // The first counted cut: the first track starts and the start screen moves aside. Later
    // calls change nothing.
    void MoveCutStartUnder();
    // Lets the held-back home screen activate.
    void homeScene();

    bool sliding() const { return sliding_; }

    // Seconds from the first cut to the slide, of the slide, and from the slide's start to the
    // home screen; the home screen comes just before the slide's end, when it has all but stopped.
    static constexpr float kSlideDelay = 1.0f;
    static constexpr float kSlideSeconds = 2.0f;
    static constexpr float kHomeAfterSlideStart = 1.8f;

    void Describe(nlohmann::json& fields) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SlideAway();

    // The music player's playlist would restart the music the frame after it was stopped; it is
    // held while the start screen waits for its first cut and let go when the screen goes.
    engine::Ref<MainSoundScript> heldMusic_;
    bool sliding_ = false;
};

}  // namespace game
