#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/animation/animation_event.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class WrapMode {
    Once,          // stops at the end, holding the last pose
    Loop,          // starts over, firing its events again each time round
    ClampForever,  // holds the last pose and keeps playing
};

enum class AnimatedProperty { LocalPosition, LocalScale, LocalRotation, Color };

// Keyframed tracks and timeline events. Values between keys are interpolated linearly; before
// the first key and after the last a track holds that key's value. Rotation keys are degrees
// and are interpolated as written, so 0 → 720 spins twice.
class AnimationClip {
public:
    struct Key {
        float time = 0.0f;
        std::array<float, 4> value{};
    };
    struct Track {
        // The animated object: "" for the animation's own, else a child path ("Panel/Star1").
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        std::vector<Key> keys;  // by time

        std::array<float, 4> Evaluate(float time) const;
    };

    explicit AnimationClip(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    // The explicit length if one was set, else the time of the last key or event.
    float length() const;
    void setLength(float seconds) { length_ = seconds; }

    void AddPositionKey(float time, Vector3 localPosition, const std::string& path = "");
    void AddScaleKey(float time, Vector3 localScale, const std::string& path = "");
    void AddRotationKey(float time, float degrees, const std::string& path = "");
    void AddColorKey(float time, Color color, const std::string& path = "");
    // Events at the same time fire in the order they were added.
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName);

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    void AddKey(AnimatedProperty property, const std::string& path, Key key);

    std::string name_;
    WrapMode wrapMode_ = WrapMode::Once;
    float length_ = -1.0f;
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
