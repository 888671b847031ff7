#include "engine/core/resources.hpp"

#include <map>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

std::map<std::string, Resources::PrefabBuilder>& Registry() {
    static std::map<std::string, Resources::PrefabBuilder> registry;
    return registry;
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
    try {
        built = it->second(parent);
    } catch (const std::exception& e) {
        Log::Error("building resource \"" + name + "\" failed: " + e.what());
    }
    runtime.EndBuild();
    return built;
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace engine
