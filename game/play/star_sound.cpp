#include "game/play/star_sound.hpp"

#include "engine/particles/particle_burst.hpp"

namespace game {

// The `starLevelFinish` and `starLevelFail` sounds belong to the sound-effect player, which does
// not exist yet; the sparkle is the slot's own.
void StarSound::Play() {
    if (IsPromotion && pars) pars->Play();
}

}  // namespace game
