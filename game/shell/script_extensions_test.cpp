/*
 * Rebinds buttons and then clicks them through onClick, so the checks see what a player would set
 * off. Each listener adds its own word to a shared list, which shows both who was called and how
 * often.
 */
#include "game/shell/script_extensions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace game {
namespace {

class ScriptExtensionsTest : public engine::RuntimeTest {
protected:
    std::vector<std::string> calls;
};

// Starts from a disabled button with two listeners, so leaving either one behind or the button off
// would show. The second child has a text as well, to prove that just the first is relabelled.
TEST_F(ScriptExtensionsTest, TheNewActionIsTheOnlyOneAndTheButtonIsOnAgain) {
    auto* button = engine::GameObject::Create("Ok")->AddComponent<engine::Button>();
    auto* label = engine::GameObject::Create("Label", &button->transform())->AddComponent<engine::Text>();
    auto* other = engine::GameObject::Create("Other", &button->transform())->AddComponent<engine::Text>();
    label->setText("OK");
    other->setText("unchanged");
    button->onClick.AddListener([this] { calls.push_back("old"); });
    button->onClick.AddListener([this] { calls.push_back("older"); });
    button->setEnabled(false);

    ScriptExtensions::SetNewButtonAction(*button, "Retry", [this] { calls.push_back("retry"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"retry"});
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(label->text(), "Retry");
    EXPECT_EQ(other->text(), "unchanged");

    // The overload without a text replaces the action again and has to leave the label at Retry.
    // The list still holds the first click, so one new entry means one call.
    ScriptExtensions::SetNewButtonAction(*button, [this] { calls.push_back("home"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"retry", "home"}));
    EXPECT_EQ(label->text(), "Retry");
}

// The button has no children at all, so the label lookup must cope with an empty list. The warning
// names the button and the text, and the action is set all the same.
TEST_F(ScriptExtensionsTest, AButtonWithoutALabelStillGetsItsAction) {
    auto* button = engine::GameObject::Create("Bare")->AddComponent<engine::Button>();
    engine::LogCapture log;
    ScriptExtensions::SetNewButtonAction(*button, "Go", [this] { calls.push_back("go"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"go"});
    EXPECT_EQ(log.Count("SetNewButtonAction: Bare has no label as its first child for \"Go\""), 1);
}

}  // namespace
}  // namespace game
