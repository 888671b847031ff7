/*
 * Drives coroutines in steps from the frame loop. Start takes over a routine's frame and runs it
 * at once up to its first wait; after that the two passes called by Runtime ask IsDue and resume
 * the routines whose wait is over. A co_await goes through await_transform, which writes the wait
 * or a nested child into the promise, and Settle picks up the child once the coroutine has
 * suspended. Finished states stay listed until Sweep closes a pass.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

std::suspend_always BeginWait(RoutineWait& wait, RoutineWait::Kind kind, float until = 0.0f) {
    wait = RoutineWait{kind, until, Time::frameCount(), {}};
    return {};
}

// The owner reference is null once the component is gone. Both passes call Finish on a false
// answer, so an inactive object ends its routines rather than pausing them.
bool OwnerCanRun(const RoutineState& state) {
    Behaviour* owner = state.owner.get();
    return owner && owner->gameObject().activeInHierarchy();
}

bool IsDue(const RoutineWait& wait, bool endOfFrame) {
    using Kind = RoutineWait::Kind;
    // No frame check here: a routine that reaches its EndOfFrame wait in the earlier pass of frame
    // 5 resumes at the end of frame 5.
    if (endOfFrame) return wait.kind == Kind::EndOfFrame;
    // A NextFrame wait begun in frame 5 is first due in frame 6, and so is WaitForSeconds{0},
    // though its time has already come.
    if (wait.kind == Kind::EndOfFrame || Time::frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case Kind::NextFrame:
            return true;
        case Kind::GameSeconds:
            return Time::time() >= wait.until;
        case Kind::RealSeconds:
            return Time::realtimeSinceStartup() >= wait.until;
        case Kind::Until:
            return !wait.condition || wait.condition();
        case Kind::EndOfFrame:
            break;
    }
    return false;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing lets the handlers see the exception's type. As nothing leaves this method,
        // the coroutine reaches its final suspend and counts as done, so an awaiting parent is
        // resumed as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    return BeginWait(wait, RoutineWait::Kind::GameSeconds, Time::time() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return BeginWait(wait, RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return BeginWait(wait, RoutineWait::Kind::NextFrame);
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    return BeginWait(wait, RoutineWait::Kind::EndOfFrame);
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    BeginWait(wait, RoutineWait::Kind::Until);
    wait.condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine nested) {
    // Release keeps the parameter's destructor from destroying the child's frame; Settle moves the
    // handle onto the stack, which owns it from then on.
    child = nested.Release();
    return {};
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

RoutineState::~RoutineState() {
    Finish();
}

void RoutineState::Finish() {
    finished = true;
    // A routine that stops itself (say by deactivating its own object) is still executing: its
    // frames are destroyed once it has suspended, in Resume.
    if (running) return;
    // Innermost first, because a nested routine may hold references into its parent's frame.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
    stack.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    Routine::Handle handle = routine.Release();
    // An empty routine is not listed, so its state dies on return and the handle reports that it
    // isn't running.
    if (!handle) return RoutineHandle(state);
    state->stack.push_back(handle);
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    state.stack.back().resume();
    // Still marked running here, since Settle resumes frames too and Finish must not destroy one
    // that is executing.
    Settle(state);
    state.running = false;
    if (state.finished) state.Finish();
}

// Runs finished nested routines back into their parents and starts newly awaited children,
// until the top of the stack is really waiting on something.
void RoutineScheduler::Settle(RoutineState& state) {
    while (!state.finished && !state.stack.empty()) {
        Routine::Handle top = state.stack.back();
        if (top.done()) {
            top.destroy();
            state.stack.pop_back();
            if (state.stack.empty()) {
                state.finished = true;
                return;
            }
            state.stack.back().resume();
            continue;
        }
        // Taking the child out of the promise keeps it from being started again when the parent is
        // next on top.
        if (Routine::Handle child = std::exchange(top.promise().child, {})) {
            state.stack.push_back(child);
            child.resume();
            continue;
        }
        return;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.state().lock()) s->Finish();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& s : routines_) {
        if (s->owner.get() == &owner) s->Finish();
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines started while resuming wait for the next frame, so only the current ones run now.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine may start others and make the vector reallocate.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished) continue;
        if (!OwnerCanRun(*s)) {
            s->Finish();
            continue;
        }
        if (IsDue(s->stack.back().promise().wait, false)) Resume(*s);
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished) continue;
        if (!OwnerCanRun(*s)) {
            s->Finish();
            continue;
        }
        if (IsDue(s->stack.back().promise().wait, true)) Resume(*s);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

}  // namespace engine
