#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
}

namespace game {

// Rebinding a button that a scene reuses for another purpose.
class ScriptExtensions {
public:
    // The action becomes the button's only click listener, and the button is enabled.
    static void SetNewButtonAction(engine::Button& button, std::function<void()> action);
    // The same, after writing text on the label that is the button's first child.
    static void SetNewButtonAction(engine::Button& button, const std::string& text,
                                   std::function<void()> action);
};

}  // namespace game
