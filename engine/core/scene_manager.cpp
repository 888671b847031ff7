/*
 * Forwards the static scene calls to the newest Runtime made on this thread, which holds the
 * builders, the scene list and the loaded scenes; no state is kept here. Loads by position first
 * turn the position into a name, then take the same path as loads by name. A runtime must be live,
 * because Runtime::Current() does not return without one.
 */
#include "engine/core/scene_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    Runtime::Current().RegisterScene(name, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Runtime::Current().IsSceneRegistered(name);
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    Runtime::Current().SetBuildList(std::move(names));
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Runtime::Current().buildList().size());
}

std::string SceneManager::NameOfBuildIndex(int index) {
    const auto& list = Runtime::Current().buildList();
    // Checked before the cast, since a negative index would become a huge size_t. With four names,
    // 0 to 3 pass.
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(index)];
}

int SceneManager::BuildIndexOf(const std::string& name) {
    return Runtime::Current().BuildIndexOf(name);
}

bool SceneManager::LoadScene(const std::string& name) {
    return Runtime::Current().LoadScene(name);
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOfBuildIndex(buildIndex);
    // An empty name means the position is outside the list. A listed name without a builder passes
    // here and is refused by the runtime.
    if (name.empty()) {
        Log::Error("no scene at position " + std::to_string(buildIndex) + " of the scene list");
        return false;
    }
    return LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Runtime::Current().LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("no scene at position " + std::to_string(buildIndex) + " of the scene list");
        // Callers must test for null before they touch the operation.
        return nullptr;
    }
    return LoadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    return Runtime::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    Runtime::Current().RemoveSceneLoadedListener(id);
}

}  // namespace engine
