#pragma once

namespace game {

// Objects on kClearEffectLayer are the clear effect; the clear camera draws only them,
// on top of the stage.
inline constexpr int kClearEffectLayer = 31;

// "Prefabs/Ball_Colorful" (the clear effect), "Prefabs/BumpParticle" (the pop where the balls
// met) and "Prefabs/Cam_ColorfulBall" (the clear camera).
void RegisterBallColorful();

}  // namespace game
