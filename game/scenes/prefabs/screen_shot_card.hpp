#pragma once

namespace game {

// "Prefabs/Canvas_ScreenShot": the screenshot card that slides in at the right edge after a clear.
void RegisterScreenShotCard();

}  // namespace game
