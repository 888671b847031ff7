#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "game/shell/singleton.hpp"

namespace game {

// The coloured faces of the rewarded-video buttons: shown while a video is ready, hidden (the
// grey button beneath shows) while none is. Panels register their button when they open; faces
// of panels that are gone drop out of the list.
class Gray : public Singleton<Gray> {
public:
    std::vector<engine::Ref<engine::GameObject>> objs;

    // Once per face.
    void Add(engine::GameObject* face);
    // A video button's coloured face: its child named "Face", or the button itself.
    static engine::GameObject* FaceOf(engine::GameObject& button);
    // Registers the button's face with the live registry and colours the buttons for now.
    static void Register(engine::GameObject* button);
    // On the live registry, if there is one.
    static void OnColors();
    static void OnGrays();
    void SetColored(bool colored);

private:
    void Prune();
};

// Greys or colours the video buttons by whether a rewarded video is ready now.
class AdVideoButtonState : public engine::Behaviour {
public:
    static void ButtonStatus();

protected:
    void Start() override { ButtonStatus(); }
};

}  // namespace game
