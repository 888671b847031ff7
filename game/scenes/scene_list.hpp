#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

// The game's ordered scene list: "Start", "Home", "UserStage", the stages "1" … "120", "Editor"
// and "Cleared_Editor". A scene's position here is its build index ("nowIndex").
std::vector<std::string> SceneList();

// Registers every scene and prefab the game has and sets the scene list.
void RegisterContent(engine::Runtime& runtime);

}  // namespace game
