#pragma once

#include <string>
#include <vector>

#include "engine/core/runtime_system.hpp"

namespace engine {

class AudioSource;

// The mixer device, which belongs to the process, and the mixer channels that the current
// runtime's sources play on.
class AudioSystem : public RuntimeSystem {
public:
    // Opens the device the first time it is asked and answers the same from then on. With no
    // usable device it logs one line and runs the mixer on SDL's dummy driver, so sources
    // behave exactly as they do with sound (they play for their clip's length) and nothing is
    // heard. False only if not even that could be opened: sources then never play.
    static bool Open();
    static bool IsOpen();
    // Lets the next Open start afresh (shutdown, or a test choosing another driver). Every
    // runtime's sources must be gone, since their channel numbers die with the device.
    static void Close();
    // The SDL audio driver in use, "dummy" when no device could be opened; empty when closed.
    static std::string DriverName();

    // The current runtime's system, added on first use.
    static AudioSystem& Current();

    AudioSystem() = default;
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A channel no one else (in any runtime) plays on until it is released; the mixer grows to
    // make room.
    int AcquireChannel();
    // Halts whatever still plays there.
    void ReleaseChannel(int channel);

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    void AfterLateUpdate() override;

private:
    std::vector<int> heldChannels_;
    std::vector<AudioSource*> sources_;
    float appliedListenerVolume_ = -1.0f;
};

}  // namespace engine
