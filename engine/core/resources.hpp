#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Named prefabs built in code ("Prefabs/Buttons" and the like) and the content folder that
// files are loaded from by name, both the current runtime's.
class Resources {
public:
    using PrefabBuilder = std::function<GameObject*(Transform* parent)>;

    static void Register(const std::string& name, PrefabBuilder builder);
    static bool Exists(const std::string& name);
    // Builds the prefab under the parent (or at the root of the active scene); its components
    // wake once the whole prefab exists. An unknown name logs and returns null.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static void Clear();

    static void SetContentRoot(std::string root);
    static const std::string& contentRoot();
    // A name relative to the content root, or an absolute path as it is.
    static std::string ContentPath(const std::string& name);
};

}  // namespace engine
