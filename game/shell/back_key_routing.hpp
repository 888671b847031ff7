#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/per_runtime.hpp"

namespace game {

// What the back key does depends on the screen; each screen's manager tells the router how to
// reach it. A handler left empty means that manager is not there, and the key does nothing.
struct BackKeyHandlers {
    // "Home": lets the hint manager finish a load it still has pending.
    std::function<void()> home;
    std::function<void()> userStage;
    std::function<void()> editor;
    std::function<void()> clearedEditor;
    // A stage: true when there was no panel or menu to close, so the key may leave the stage.
    std::function<bool()> closeStagePanel;
    // Fades to the named scene over the given seconds.
    std::function<void(const std::string&, float)> fadeTo;
};

enum class BackKeyRoute { Home, UserStage, Editor, ClearedEditor, Stage };

class BackKeyRouting {
public:
    static inline engine::PerRuntime<BackKeyHandlers> handlers;

    static BackKeyRoute RouteFor(std::string_view sceneName);
    static void Route(std::string_view sceneName);
};

}  // namespace game
