/*
 * Turns the loaded scenes into one JSON document and writes it to a file. DumpScenes walks from
 * each scene's root objects down through the transforms, and DumpObject describes one object with
 * its components. The snapshot reads live state from the current Runtime, so one must exist when
 * it is taken.
 */
#include "engine/app/scene_dump.hpp"

#include <fstream>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

// Adds the parent before its children, depth first, into one flat array; nesting shows only in
// each object's "path".
void DumpSubtree(const GameObject& object, nlohmann::json& out) {
    out.push_back(DumpObject(object));
    for (const Transform* child : object.transform().children()) DumpSubtree(child->gameObject(), out);
}

}  // namespace

nlohmann::json DumpObject(const GameObject& object) {
    const Transform& t = object.transform();
    Vector3 p = t.position();
    Vector3 s = t.lossyScale();
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.components()) {
        nlohmann::json entry = {{"type", c->TypeName()}, {"enabled", c->enabled()}};
        // The component adds its own fields to an entry that already holds "type" and "enabled",
        // so it should not reuse those keys.
        c->Describe(entry);
        components.push_back(std::move(entry));
    }
    // The JSON library makes an object of a list whose items are all pairs starting with a string,
    // and an array otherwise, which is why the position below becomes three plain numbers.
    return {{"name", object.name()},
            {"path", object.path()},
            {"active", object.activeInHierarchy()},
            {"activeSelf", object.activeSelf()},
            {"tag", object.tag()},
            {"layer", object.layer()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", t.rotation()},
            {"scale", {s.x, s.y, s.z}},
            {"components", std::move(components)}};
}

// The frame number is only recorded in the result; it does not choose when the snapshot is taken.
nlohmann::json DumpScenes(int frame) {
    Runtime& runtime = Runtime::Current();
    nlohmann::json scenes = nlohmann::json::array();
    for (Scene* scene : runtime.loadedScenes()) {
        nlohmann::json objects = nlohmann::json::array();
        for (GameObject* root : scene->GetRootGameObjects()) DumpSubtree(*root, objects);
        scenes.push_back(
            {{"name", scene->name()}, {"buildIndex", scene->buildIndex()}, {"objects", objects}});
    }
    return {{"frame", frame},
            {"activeScene", runtime.activeScene().name()},
            {"screen", {Screen::width(), Screen::height()}},
            {"scenes", scenes}};
}

bool WriteSceneDump(int frame, const std::string& path) {
    std::ofstream out(path);
    // Skips building the snapshot when the file did not open; the check below then reports it.
    if (out) out << DumpScenes(frame).dump(1) << '\n';
    if (!out) {
        Log::Error("scene dump " + path + " could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
