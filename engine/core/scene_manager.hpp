#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// A scene load in progress. Progress stops at 0.9 while allowSceneActivation is false.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    // Called once the scene is active.
    void OnCompleted(std::function<void()> callback) { completed_.push_back(std::move(callback)); }

private:
    friend class Runtime;
    std::string sceneName_;
    float progress_ = 0.0f;
    int requestedFrame_ = 0;
    bool isDone_ = false;
    std::vector<std::function<void()>> completed_;
};

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    // The ordered scene list; a scene's position in it is its build index.
    static void SetBuildList(std::vector<std::string> names);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int index);
    static int BuildIndexOf(const std::string& name);

    // Replaces the loaded scenes (but the persistent one) at the end of the frame, or at once
    // outside a frame. False, with a log line, for an unknown scene.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    // Called after every scene activation with the new scene.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine
