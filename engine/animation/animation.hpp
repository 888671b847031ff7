#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"

namespace engine {

class AnimationColorTarget;
class AnimationSystem;
class GameObject;

// Plays clips on its object: poses the tracks' objects and sends each event the clip passes to
// every AnimationEventReceiver on this object. It advances after Update and the frame's
// routines, by game time unless told to use real time.
//
// Each event fires once per pass of the timeline, however the frames fall: a long frame fires
// every event it jumps over, in order, and a loop fires them again each time round. A handler
// that sets the speed to 0 pauses the animation at its event; one that plays, stops or sets the
// time takes over, and the rest of that frame's events are not sent.
class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    // Under the clip's own name unless given another. The first clip added is the default.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
    std::shared_ptr<const AnimationClip> GetClip(const std::string& name) const;
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    bool playAutomatically() const { return playAutomatically_; }
    // Plays the default clip whenever the animation becomes enabled on an active object.
    void setPlayAutomatically(bool play) { playAutomatically_ = play; }
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // From the start, posing its objects at once. An unknown name logs and changes nothing.
    bool Play(const std::string& name);
    bool Play();
    // Rewinds to the start and stays in the pose it was in.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const { return playing_ && currentName_ == name; }
    const std::string& currentClipName() const { return currentName_; }

    float speed() const { return speed_; }
    // 0 pauses (as does any speed below it); no event fires again while paused.
    void setSpeed(float speed) { speed_ = speed; }
    // Seconds since Play, loops included.
    float time() const;
    // Events later than `seconds` in the clip fire as the animation reaches them.
    void setTime(float seconds);
    // time() over the clip's length: 2.5 is half-way through the third pass of a loop.
    float normalizedTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(nlohmann::json& fields) const override;

private:
    friend class AnimationSystem;

    struct Binding {
        const AnimationClip::Track* track;
        Ref<GameObject> object;
        Ref<Behaviour> colorComponent;
        AnimationColorTarget* colorTarget = nullptr;
    };

    void AdvanceFrame();
    void Advance(float seconds);
    void Fire(const AnimationEvent& event);
    void Bind();
    void ApplyPose();
    void SeekEvents();

    AnimationSystem* system_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    bool unscaledTime_ = false;

    std::shared_ptr<const AnimationClip> current_;
    std::string currentName_;
    std::vector<Binding> bindings_;
    bool playing_ = false;
    float speed_ = 1.0f;
    int pass_ = 0;           // completed passes of a looping clip
    float clipTime_ = 0.0f;  // within the current pass
    float heldTime_ = 0.0f;  // played past the end of a ClampForever clip
    size_t nextEvent_ = 0;
    // Changes whenever a call takes over the timeline, so a frame in progress knows to stop.
    uint64_t takeovers_ = 0;
};

}  // namespace engine
