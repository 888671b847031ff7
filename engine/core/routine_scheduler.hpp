#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Behaviour;

struct RoutineState {
    Ref<Behaviour> owner;
    std::vector<Routine::Handle> stack;  // the started routine at the bottom, nested ones above
    bool finished = false;
    bool running = false;  // being resumed right now

    ~RoutineState();
    void Finish();
};

// Owns every running routine and resumes each one when what it waits for has come.
class RoutineScheduler {
public:
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& owner);
    // Resumes routines waiting on frames, seconds or conditions (after Update).
    void ResumeFrameWaits();
    // Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();
    void Clear() { routines_.clear(); }
    size_t RunningCount() const;

private:
    void Resume(RoutineState& state);
    void Settle(RoutineState& state);
    void Sweep();

    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
