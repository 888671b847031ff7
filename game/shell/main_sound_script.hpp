#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// The background music: a playlist that runs for the whole game, plus the tracks scenes ask
// for. It also polls the back key, once per frame, for every scene.
class MainSoundScript : public engine::Behaviour {
public:
    static MainSoundScript* Instance() { return instance.get(); }

    engine::Ref<engine::AudioSource> AS;
    std::vector<std::shared_ptr<engine::AudioClip>> BGMS;
    // Where the playlist stands in BGMS.
    int index = -1;

    void Play(int i);
    void SoundOn();
    void SoundOff();
    // The stored music volume, heard at once while the music is on.
    void ApplyVolume();

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::PerRuntimeRef<MainSoundScript> instance;
};

}  // namespace game
