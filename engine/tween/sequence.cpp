/*
 * Builds sequences through handles: each builder method resolves the handle to its Timeline, vets
 * the child if there is one, and passes the call on. The timeline does the placing and playing. A
 * builder call on a dead handle changes nothing and still returns the handle, so a chain can go
 * on.
 */
#include "engine/tween/sequence.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/tween/timeline.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

// The local pointer is the timeline's only owner until TweenSystem is given it, and the returned
// handle holds it weakly, so it has to be registered before this returns.
Sequence Sequence::Create() {
    auto timeline = std::make_shared<Timeline>();
    TweenSystem::Current().Add(timeline);
    return Sequence(timeline);
}

std::shared_ptr<Timeline> Sequence::Inner() const {
    // Only Create makes Sequence handles, and each wraps a Timeline.
    return std::static_pointer_cast<Timeline>(Live());
}

// A dead child is refused silently; the two kinds of misuse are logged.
std::shared_ptr<TweenAnimation> Sequence::Adoptable(const Timeline& timeline, const AnimationHandle& child) {
    std::shared_ptr<TweenAnimation> animation = child.Live();
    if (!animation) return nullptr;
    if (animation->owner) {
        Log::Error("a tween can be in one sequence only; it was not added again");
        return nullptr;
    }
    // Walks from this timeline up through its owners. If outer holds inner, inner.Append(outer)
    // passes the owner check, since outer has none, and is caught here on the second step.
    for (const TweenAnimation* a = &timeline; a; a = a->owner) {
        if (a == animation.get()) {
            Log::Error("a sequence cannot contain itself; it was not added");
            return nullptr;
        }
    }
    return animation;
}

// On a dead sequence Adoptable is not called, so nothing is logged even for an unsuitable child.
Sequence Sequence::Append(const AnimationHandle& child) const {
    auto timeline = Inner();
    if (auto animation = timeline ? Adoptable(*timeline, child) : nullptr)
        timeline->Append(std::move(animation));
    return *this;
}

Sequence Sequence::Join(const AnimationHandle& child) const {
    auto timeline = Inner();
    if (auto animation = timeline ? Adoptable(*timeline, child) : nullptr)
        timeline->Join(std::move(animation));
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const AnimationHandle& child) const {
    auto timeline = Inner();
    if (auto animation = timeline ? Adoptable(*timeline, child) : nullptr)
        timeline->Insert(atSeconds, std::move(animation));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto timeline = Inner()) timeline->AppendInterval(seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (auto timeline = Inner()) timeline->PrependInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (auto timeline = Inner()) timeline->AppendCallback(std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (auto timeline = Inner()) timeline->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace engine
