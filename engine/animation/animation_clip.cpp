/*
 * Stores keyframes and events in time order and samples them. The typed key methods pack their
 * values into four floats and go through one routine that finds or makes the track for a property
 * and path. Insertion does the sorting, so sampling can use a binary search and the clip's length
 * needs only the last element of each list.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>

namespace engine {

// With keys of value 1 at 0.25 and 2 at 0.5, time 0.375 gives f = 0.5 and a value of 1.5.
std::array<float, 4> AnimationClip::Track::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly between the first and last keys, so next is neither
    // begin nor end and both neighbours exist. Since a.time <= time < b.time, the divisor is
    // positive even where keys share a time.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float f = (time - a.time) / (b.time - a.time);
    std::array<float, 4> value;
    for (size_t i = 0; i < value.size(); ++i) value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return value;
}

float AnimationClip::length() const {
    // A negative length_ means none was set. An explicit length wins even if keys or events lie
    // beyond it.
    if (length_ >= 0.0f) return length_;
    float last = events_.empty() ? 0.0f : events_.back().time;
    for (const Track& track : tracks_) {
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    }
    return last;
}

void AnimationClip::AddPositionKey(float time, Vector3 p, const std::string& path) {
    AddKey(AnimatedProperty::LocalPosition, path, {time, {p.x, p.y, p.z, 0.0f}});
}

void AnimationClip::AddScaleKey(float time, Vector3 s, const std::string& path) {
    AddKey(AnimatedProperty::LocalScale, path, {time, {s.x, s.y, s.z, 0.0f}});
}

void AnimationClip::AddRotationKey(float time, float degrees, const std::string& path) {
    AddKey(AnimatedProperty::LocalRotation, path, {time, {degrees, 0.0f, 0.0f, 0.0f}});
}

void AnimationClip::AddColorKey(float time, Color c, const std::string& path) {
    AddKey(AnimatedProperty::Color, path, {time, {c.r, c.g, c.b, c.a}});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(functionName);
    AddEvent(std::move(event));
}

void AnimationClip::AddKey(AnimatedProperty property, const std::string& path, Key key) {
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const Track& t) { return t.property == property && t.path == path; });
    // Growing the vector can invalidate iterators, so the one insert returns is used from here on.
    if (track == tracks_.end()) track = tracks_.insert(tracks_.end(), Track{path, property, {}});
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    track->keys.insert(at, key);
}

}  // namespace engine
