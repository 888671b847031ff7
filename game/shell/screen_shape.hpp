#pragma once

namespace game {

// Screens whose height over width is above this are "tall": the stages, menus and cameras make
// room for the extra height there. 9:16 is 1.78, 9:18 is 2.0.
inline constexpr float kTallScreenRatio = 1.8f;

// The game screen's height over its width.
float ScreenRatio();
bool IsTallScreen();

}  // namespace game
