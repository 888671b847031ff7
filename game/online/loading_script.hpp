#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"

namespace game {

// Sits on a loading panel: a panel still up after waitTime seconds of real time gives way to
// the error panel. The backend client gives up on a request sooner (8 s) and reports it, so this
// only catches what nothing reported.
class LoadingScript : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> errorPanel;
    float waitTime = 10.0f;

    // Starts the wait again; the panel starts it each time it shows.
    void WaitStart();

protected:
    void OnEnable() override { WaitStart(); }

private:
    engine::Routine Wait();
    engine::RoutineHandle waiting_;
};

}  // namespace game
