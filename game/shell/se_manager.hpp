#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_runtime.hpp"

namespace game {

// Every sound effect of the game, one source each, alive for the rest of the run once the first
// stage scene has made it. Other components play and stop the effects through the named fields.
class SEManager : public engine::Behaviour {
public:
    using Effect = engine::Ref<engine::AudioSource> SEManager::*;
    struct EffectEntry {
        std::string_view name;
        Effect field;
    };

    static inline engine::PerRuntimeRef<SEManager> Instance;

    engine::Ref<engine::AudioSource> Bump, Cut, Button, Makimodoshi, Slide, Slide2, BumpEnd, Cutter,
        StageSelect, StagePressed, ShowHint, Mistake, Roll, Click, Pon_Delete, Pon_Born, Cleared, Pon, Open,
        starLevelFinish, starLevelFail;
    // The effects in the order of kEffects, filled when the player wakes.
    std::vector<engine::Ref<engine::AudioSource>> AS;

    // The order of AS; the sound files carry the same names.
    static const std::array<EffectEntry, 21> kEffects;

    void SoundOn();
    void SoundOff();
    // The stored effects volume, heard at once while the effects are on.
    void ApplyVolume();

protected:
    void Awake() override;

private:
    void SetVolume(float volume);
};

}  // namespace game
