/*
 * Plays clips on an object and its descendants. Play chooses a clip, Bind matches its tracks to
 * objects, and ApplyPose writes the values for the current clip time. Each frame AdvanceFrame
 * passes scaled or unscaled time to Advance, which moves the position on, fires the events it
 * crosses and then applies the pose. The position is split into finished passes, time within the
 * clip and time held past its end. Play, Stop and setTime also raise takeovers_, which is how
 * Advance notices that an event handler has taken control.
 */
#include "engine/animation/animation.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_color_target.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

// The system is remembered here, so adding and removing go to the same one even if the current
// system changes later.
Animation::Animation() : system_(&AnimationSystem::Current()) {}

Animation::~Animation() {
    system_->Remove(*this);
}

// A null clip is ignored. An empty name falls back to the clip's own, the first name added becomes
// the default, and adding a name again replaces its clip.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name();
    if (defaultClip_.empty()) defaultClip_ = name;
    clips_[name] = std::move(clip);
}

std::shared_ptr<const AnimationClip> Animation::GetClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// Starts from the beginning even if the clip is already playing. The first pose is applied at
// once, but an event at time 0 waits for the next Advance. An unknown name leaves the current
// playback as it was.
bool Animation::Play(const std::string& name) {
    auto clip = GetClip(name);
    if (!clip) {
        Log::Warning("animation " + name + " is not on " + gameObject().name());
        return false;
    }
    current_ = std::move(clip);
    currentName_ = name;
    playing_ = true;
    pass_ = 0;
    clipTime_ = 0.0f;
    heldTime_ = 0.0f;
    nextEvent_ = 0;
    ++takeovers_;
    Bind();
    ApplyPose();
    return true;
}

bool Animation::Play() {
    return Play(defaultClip_);
}

// Objects keep the pose they have, and the clip stays current, so setTime still works afterwards.
void Animation::Stop() {
    playing_ = false;
    pass_ = 0;
    clipTime_ = 0.0f;
    heldTime_ = 0.0f;
    nextEvent_ = 0;
    ++takeovers_;
}

float Animation::time() const {
    if (!current_) return 0.0f;
    // With a length of 1.5, two finished passes and 0.5 into the third give 3.5.
    return static_cast<float>(pass_) * current_->length() + clipTime_ + heldTime_;
}

void Animation::setTime(float seconds) {
    if (!current_) return;
    ++takeovers_;
    seconds = std::max(seconds, 0.0f);
    const float length = current_->length();
    if (current_->wrapMode() == WrapMode::Loop && length > 0.0f) {
        // With a length of 2, second 5 is pass 2 at clip time 1. The clamp catches rounding that
        // would put the rest just outside the clip.
        pass_ = static_cast<int>(std::floor(seconds / length));
        clipTime_ = std::clamp(seconds - static_cast<float>(pass_) * length, 0.0f, length);
        heldTime_ = 0.0f;
    } else {
        pass_ = 0;
        clipTime_ = std::min(seconds, length);
        // With a length of 2, second 5 gives clip time 2 and, for ClampForever, 3 seconds held;
        // other modes drop the excess.
        heldTime_ = current_->wrapMode() == WrapMode::ClampForever ? seconds - clipTime_ : 0.0f;
    }
    // Moves the event index without firing the events that were jumped over.
    SeekEvents();
    ApplyPose();
}

// Goes on past 1 as a loop repeats or an end pose is held; no clip, or one of zero length, gives
// 0.
float Animation::normalizedTime() const {
    const float length = current_ ? current_->length() : 0.0f;
    return length > 0.0f ? time() / length : 0.0f;
}

void Animation::OnEnable() {
    system_->Add(*this);
    // The check keeps an animation without clips from logging Play's warning each time it is
    // enabled.
    if (playAutomatically_ && clips_.count(defaultClip_)) Play();
}

void Animation::OnDisable() {
    system_->Remove(*this);
}

void Animation::Describe(nlohmann::json& fields) const {
    fields["clip"] = currentName_;
    fields["isPlaying"] = playing_;
    fields["time"] = time();
    fields["speed"] = speed_;
}

void Animation::AdvanceFrame() {
    if (playing_) Advance(unscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Needs a current clip, which Play sets before it marks the animation as playing.
void Animation::Advance(float seconds) {
    const float step = seconds * speed_;
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0.0f)) return;
    // A handler may replace the clip; this frame finishes with the one it started with.
    const std::shared_ptr<const AnimationClip> clip = current_;
    const std::vector<AnimationEvent>& events = clip->events();
    const float length = clip->length();
    const bool loops = clip->wrapMode() == WrapMode::Loop && length > 0.0f;
    const uint64_t takeover = takeovers_;
    float remaining = step;
    while (true) {
        // Each round covers at most the rest of one pass. In a loop of length 1 at 0.8, a step of
        // 0.5 aims at 1.3, fires events up to 1, then wraps and spends the remaining 0.3 in the
        // next pass.
        const float target = clipTime_ + remaining;
        const float until = std::min(target, length);
        while (nextEvent_ < events.size() && events[nextEvent_].time <= until) {
            // The index moves on before the handler runs, so an event is not fired twice, and clip
            // time is brought up to the event so that the handler reads the right time.
            const AnimationEvent& event = events[nextEvent_++];
            clipTime_ = std::max(clipTime_, event.time);
            Fire(event);
            // The handler called Play, Stop or setTime, so the position is now its own and must
            // not be overwritten.
            if (takeovers_ != takeover) return;
            // A handler that sets the speed to zero freezes the animation at the event; the rest
            // of the step is dropped.
            if (!(speed_ > 0.0f)) {
                ApplyPose();
                return;
            }
        }
        // Landing exactly on the end counts as finishing the pass, so a loop is back at 0 in the
        // same frame and fires its events at time 0.
        if (target < length) {
            clipTime_ = target;
            break;
        }
        remaining = target - length;
        clipTime_ = length;
        if (loops) {
            ++pass_;
            clipTime_ = 0.0f;
            nextEvent_ = 0;
        } else if (clip->wrapMode() == WrapMode::ClampForever) {
            heldTime_ += remaining;
            break;
        } else {
            // Clip time stays at the end, so the pose applied below is the last one.
            playing_ = false;
            break;
        }
    }
    ApplyPose();
}

void Animation::Fire(const AnimationEvent& event) {
    // Gathered before any is called, so components a handler adds do not disturb the walk. Each
    // receiver on the object gets the event.
    std::vector<AnimationEventReceiver*> receivers;
    for (Behaviour* component : gameObject().GetComponents<Behaviour>()) {
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component)) receivers.push_back(receiver);
    }
    if (receivers.empty()) {
        Log::Warning("animation event " + event.functionName + " on " + gameObject().name() +
                     " has no receiver");
    }
    for (AnimationEventReceiver* receiver : receivers) receiver->OnAnimationEvent(event);
}

// A track whose object or colour target is not found is logged and left out, while the others
// still play. An empty path means the animation's own object. Bindings point into the current
// clip's tracks, so they must be rebuilt whenever the clip changes.
void Animation::Bind() {
    bindings_.clear();
    for (const AnimationClip::Track& track : current_->tracks()) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) {
            Log::Warning("animation " + currentName_ + " on " + gameObject().name() + " finds no " +
                         track.path);
            continue;
        }
        Binding binding{&track, &target->gameObject(), nullptr};
        if (track.property == AnimatedProperty::Color) {
            // The first component that accepts a colour is used.
            for (Behaviour* component : target->gameObject().GetComponents<Behaviour>()) {
                if (auto* colored = dynamic_cast<AnimationColorTarget*>(component)) {
                    binding.colorComponent = component;
                    binding.colorTarget = colored;
                    break;
                }
            }
            if (!binding.colorTarget) {
                Log::Warning("animation " + currentName_ + " on " + gameObject().name() + ": " +
                             target->gameObject().name() + " has no colour to animate");
                continue;
            }
        }
        bindings_.push_back(binding);
    }
}

void Animation::ApplyPose() {
    for (const Binding& binding : bindings_) {
        GameObject* object = binding.object.get();
        // A bound object can go away while the clip plays; its tracks are then skipped.
        if (!object) continue;
        const std::array<float, 4> v = binding.track->Evaluate(clipTime_);
        Transform& t = object->transform();
        switch (binding.track->property) {
            case AnimatedProperty::LocalPosition:
                t.setLocalPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalScale:
                t.setLocalScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalRotation:
                t.setLocalRotation(v[0]);
                break;
            case AnimatedProperty::Color:
                // The component reference is tested because the target is a plain pointer to that
                // same component and cannot tell whether it still exists.
                if (binding.colorComponent) binding.colorTarget->SetAnimatedColor({v[0], v[1], v[2], v[3]});
                break;
        }
    }
}

void Animation::SeekEvents() {
    const std::vector<AnimationEvent>& events = current_->events();
    // Finds the first event at or after the clip time, so one exactly there still fires: with
    // events at 0.5 and 1, seeking to 0.5 gives index 0. The search needs the events sorted by
    // time.
    auto next = std::lower_bound(events.begin(), events.end(), clipTime_,
                                 [](const AnimationEvent& e, float t) { return e.time < t; });
    nextEvent_ = static_cast<size_t>(next - events.begin());
}

}  // namespace engine
