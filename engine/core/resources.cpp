/*
 * Keeps a table of named builder functions and a content folder path in a struct held by the
 * current Runtime, so what one runtime registers isn't seen from another. Instantiate looks a
 * builder up and runs it between BeginBuild and EndBuild, which hold back Awake until the prefab
 * is complete.
 */
#include "engine/core/resources.hpp"

#include <filesystem>
#include <map>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

struct ResourceState {
    std::map<std::string, Resources::PrefabBuilder> builders;
    std::string contentRoot = "content";
};

std::map<std::string, Resources::PrefabBuilder>& Registry() {
    return RuntimeLocal<ResourceState>().builders;
}

}  // namespace

void Resources::Register(const std::string& name, PrefabBuilder builder) {
    Registry()[name] = std::move(builder);
}

bool Resources::Exists(const std::string& name) {
    return Registry().count(name) > 0;
}

GameObject* Resources::Instantiate(const std::string& name, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("resource \"" + name + "\" does not exist");
        return nullptr;
    }
    Runtime& runtime = Runtime::Current();
    runtime.BeginBuild();
    GameObject* built = nullptr;
    // A std::exception must not skip EndBuild: the build depth would stay raised and components
    // added later would not wake. The caller gets null instead.
    try {
        built = it->second(parent);
    } catch (const std::exception& e) {
        Log::Error("building resource \"" + name + "\" failed: " + e.what());
    }
    runtime.EndBuild();
    return built;
}

// The content root stays as it was set.
void Resources::Clear() {
    Registry().clear();
}

void Resources::SetContentRoot(std::string root) {
    RuntimeLocal<ResourceState>().contentRoot = std::move(root);
}

const std::string& Resources::contentRoot() {
    return RuntimeLocal<ResourceState>().contentRoot;
}

std::string Resources::ContentPath(const std::string& name) {
    if (std::filesystem::path(name).is_absolute()) return name;
    return (std::filesystem::path(contentRoot()) / name).string();
}

}  // namespace engine
