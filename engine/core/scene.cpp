/*
 * Sets up a scene and lists its root objects, leaving out those already marked as being destroyed.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying the owned objects needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
        if (!go->transform().parent() && !go->destroying_) roots.push_back(go.get());
    }
    return roots;
}

}  // namespace engine
