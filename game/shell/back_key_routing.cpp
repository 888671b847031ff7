/*
 * Turns a press of the back key into one action chosen by scene name. RouteFor maps the name to a
 * route, and Route then runs the matching entry of the shared handler table, skipping it when
 * empty.
 */
#include "game/shell/back_key_routing.hpp"

namespace game {
namespace {

constexpr float kLeaveStageFade = 0.5f;

void Call(const std::function<void()>& handler) {
    if (handler) handler();
}

}  // namespace

BackKeyRoute BackKeyRouting::RouteFor(std::string_view sceneName) {
    if (sceneName == "Home") return BackKeyRoute::Home;
    if (sceneName == "UserStage") return BackKeyRoute::UserStage;
    if (sceneName == "Editor") return BackKeyRoute::Editor;
    if (sceneName == "Cleared_Editor") return BackKeyRoute::ClearedEditor;
    // Stages have names such as "7" or "120", so any name not listed above counts as a stage,
    // "Start" included.
    return BackKeyRoute::Stage;
}

void BackKeyRouting::Route(std::string_view sceneName) {
    switch (RouteFor(sceneName)) {
        case BackKeyRoute::Home:
            Call(handlers->home);
            return;
        case BackKeyRoute::UserStage:
            Call(handlers->userStage);
            return;
        case BackKeyRoute::Editor:
            Call(handlers->editor);
            return;
        case BackKeyRoute::ClearedEditor:
            Call(handlers->clearedEditor);
            return;
        case BackKeyRoute::Stage:
            // With no hint manager there is nothing to close first.
            if (handlers->closeStagePanel && !handlers->closeStagePanel()) return;
            // Reached when closeStagePanel is empty or returned true; false means this press was
            // spent on closing a panel, so the stage stays.
            if (handlers->fadeTo) handlers->fadeTo("Home", kLeaveStageFade);
            return;
    }
}

}  // namespace game
