/*
 * Plays the finish sound and the particles for an earned star, otherwise the fail sound; a missing
 * sound does not stop the particles.
 */
#include "game/play/star_sound.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/particles/particle_burst.hpp"
#include "game/shell/se_manager.hpp"

namespace game {

void StarSound::Play() {
    SEManager* se = SEManager::Instance.get();
    if (IsPromotion) {
        if (se && se->starLevelFinish) se->starLevelFinish->Play();
        if (pars) pars->Play();
    } else if (se && se->starLevelFail) {
        se->starLevelFail->Play();
    }
}

}  // namespace game
