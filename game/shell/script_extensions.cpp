/*
 * Gives a reused button a new purpose: the old click listeners go, the new action comes in and the
 * button is enabled. The overload with a text writes the label first and then goes through the
 * plain one.
 */
#include "game/shell/script_extensions.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace game {

void ScriptExtensions::SetNewButtonAction(engine::Button& button, std::function<void()> action) {
    button.onClick.RemoveAllListeners();
    // Calling an empty std::function throws, so none is added; the button is then enabled but does
    // nothing.
    if (action) button.onClick.AddListener(std::move(action));
    button.setEnabled(true);
}

void ScriptExtensions::SetNewButtonAction(engine::Button& button, const std::string& text,
                                          std::function<void()> action) {
    const auto& children = button.transform().children();
    // No other child is searched: a text further down stays as it is, and a warning is logged.
    engine::Text* label =
        children.empty() ? nullptr : children.front()->gameObject().GetComponent<engine::Text>();
    if (label) {
        label->setText(text);
    } else {
        engine::Log::Warning("SetNewButtonAction: " + button.gameObject().name() +
                             " has no label as its first child for \"" + text + "\"");
    }
    SetNewButtonAction(button, std::move(action));
}

}  // namespace game
