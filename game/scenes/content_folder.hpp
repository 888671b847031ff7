#pragma once

#include <string>

namespace game {

// Where the game's content/ lies: KERFWELL_CONTENT when set, else the folder this build was
// made from. Every program hands it to its runtimes' Resources.
std::string ContentFolder();

}  // namespace game
