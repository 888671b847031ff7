#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;

// A JSON snapshot of every loaded scene: each object with its place, activity and the fields
// its components choose to show; "screen" is the game's screen size in pixels.
nlohmann::json DumpScenes(int frame);
nlohmann::json DumpObject(const GameObject& object);
bool WriteSceneDump(int frame, const std::string& path);

}  // namespace engine
