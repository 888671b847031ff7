/*
 * Drives an input field through queued input events and whole runtime frames, the way a user
 * would, and checks the text, the label, the focus and the edits reported. SetUp builds a canvas
 * with the field and a second element to press instead; Type and Key each queue an event and run
 * the frames that deliver it. A test normally taps the field first, since unfocused typing is
 * ignored.
 */
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/runtime_fixture.hpp"

namespace engine {
namespace {

// A base listed before the runtime, so the edits it keeps outlive everything the runtime tears down.
struct EndedEdits {
    // The text of each onEndEdit call, in order; empty means no edit has been reported.
    std::vector<std::string> ended;
};

class InputFieldTest : public EndedEdits, public RuntimeTest {
protected:
    void SetUp() override {
        // The screen size fixes the tap points below: the field sits at the centre, (270, 480),
        // and the other element 300 lower, at y = 180.
        Screen::SetSize(540, 960);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Field", &canvas->transform());
        go->AddComponent<Image>()->rectTransform().setSizeDelta({300, 60});
        RectTransform::Of(*go).setAnchoredPosition({0, 0});
        field = go->AddComponent<InputField>();
        label = GameObject::Create("Text", &go->transform())->AddComponent<Text>();
        placeholder = GameObject::Create("Placeholder", &go->transform())->AddComponent<Text>();
        placeholder->setText("名前を入力");
        field->setTextComponent(label);
        field->setPlaceholder(placeholder);
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
        GameObject* other = GameObject::Create("Other", &canvas->transform());
        other->AddComponent<Image>()->rectTransform().setSizeDelta({100, 100});
        RectTransform::Of(*other).setAnchoredPosition({0, -300});
    }
    // The text arrives as one event in one frame, however many characters it holds.
    void Type(const std::string& text) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = text;
        Input::Queue(e);
        runtime.Frame(kTestFrame);
    }
    // Press and release go into separate frames, so calling this again for the same key counts as
    // a new press.
    void Key(KeyCode key) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        Input::Queue(e);
        runtime.Frame(kTestFrame);
        e.type = InputEvent::Type::KeyUp;
        Input::Queue(e);
        runtime.Frame(kTestFrame);
    }

    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    const Vector2 fieldCentre{270, 480};
    const Vector2 otherCentre{270, 180};
};

TEST_F(InputFieldTest, TakesTypedTextAndBackspaceOneCharacterAtATime) {
    Tap(fieldCentre);
    ASSERT_TRUE(field->isFocused());
    Type("ab");
    Type("ケーキ");
    // Has to remove all three bytes of "キ", not just the last one.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "abケー");
    EXPECT_EQ(label->text(), "abケー");
    EXPECT_FALSE(placeholder->enabled());
    // Four characters are left, two of one byte and two of three.
    for (int i = 0; i < 4; ++i) Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    // Emptying the field is still editing; no end is reported.
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, TypingStopsAtTheCharacterLimit) {
    field->setCharacterLimit(3);
    Tap(fieldCentre);
    // The limit counts characters: three are kept here, though they take nine bytes.
    Type("あいうえお");
    EXPECT_EQ(field->text(), "あいう");
    // Text set from code is cut in the same way as typed text.
    field->setText("abcdef");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, ReturnEndsTheEditWithTheText) {
    Tap(fieldCentre);
    Type("hello");
    Key(KeyCode::Return);
    EXPECT_EQ(ended, std::vector<std::string>{"hello"});
    EXPECT_FALSE(field->isFocused());
    // The focus went with Return, so this reaches no field.
    Type("more");
    EXPECT_EQ(field->text(), "hello");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    Tap(fieldCentre);
    Type("x");
    // The other element is no input field; selecting it is enough to take the focus away.
    Tap(otherCentre);
    EXPECT_EQ(ended, std::vector<std::string>{"x"});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, SwitchingTheFieldOffDropsTheFocusWithoutEndingTheEdit) {
    Tap(fieldCentre);
    Type("x");
    field->gameObject().SetActive(false);
    // Switched on again before typing, so the "y" is ignored for want of focus and not because the
    // object is inactive.
    field->gameObject().SetActive(true);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(ended.empty());
    Type("y");
    EXPECT_EQ(field->text(), "x");
}

TEST_F(InputFieldTest, PressingTheFieldAgainKeepsEditing) {
    Tap(fieldCentre);
    // A second press on the selected field must neither report an end nor drop the focus.
    Tap(fieldCentre);
    Type("y");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "y");
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, AReadOnlyFieldNeverTakesTheFocus) {
    // Read-only stops the user's input, not setText.
    field->setText("fixed");
    field->setReadOnly(true);
    Tap(fieldCentre);
    Type("z");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_TRUE(ended.empty());
}

// An input method's composition shows after the text until it is committed; Return then belongs
// to the input method, Backspace too.
TEST_F(InputFieldTest, ShowsWhatAnInputMethodComposesUntilItCommits) {
    Tap(fieldCentre);
    Type("ab");
    InputEvent composing;
    composing.type = InputEvent::Type::Composition;
    composing.text = "にほ";
    // A composition event changes only what the label shows; the field's own text stays "ab".
    Input::Queue(composing);
    runtime.Frame(kTestFrame);
    EXPECT_EQ(label->text(), "abにほ");
    EXPECT_EQ(field->text(), "ab");
    // Both keys are pressed with the composition still open, so neither deletes the "b" nor ends
    // the edit.
    Key(KeyCode::Backspace);
    Key(KeyCode::Return);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "ab");
    // The committed text arrives as ordinary typed text, and the label no longer shows the "にほ" it
    // replaces.
    Type("日本");
    EXPECT_EQ(label->text(), "ab日本");
    EXPECT_EQ(field->text(), "ab日本");
    // Nothing is being composed now, so the same key ends the edit.
    Key(KeyCode::Return);
    EXPECT_EQ(ended, std::vector<std::string>{"ab日本"});
}

// Ctrl+V pastes the clipboard's first line within the limit; Ctrl+C copies the field.
TEST_F(InputFieldTest, PastesAndCopiesThroughTheClipboard) {
    // Leaves room for "a" and the six characters of the first line, seven in all, with one to
    // spare.
    field->setCharacterLimit(8);
    Clipboard::SetText("ケーキ屋さん\nsecond line");
    Tap(fieldCentre);
    Type("a");
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::LeftControl;
    // No frame is run here, so Control goes down in the same frame as the V that follows. It is
    // never released, which makes the later C and V shortcuts as well.
    Input::Queue(e);
    Key(KeyCode::V);
    EXPECT_EQ(field->text(), "aケーキ屋さん");
    // Emptied first, so the text found afterwards can only have come from the copy.
    Clipboard::SetText("");
    Key(KeyCode::C);
    EXPECT_EQ(Clipboard::GetText(), "aケーキ屋さん");
    Key(KeyCode::V);
    // Seven more characters are pasted but only one fits under the limit of eight.
    EXPECT_EQ(field->text(), "aケーキ屋さんa");
}

// A field that takes some pastes whole sees the clipboard before its first line is cut off.
TEST_F(InputFieldTest, APasteTheFieldTakesIsNotTypedIn) {
    std::vector<std::string> offered;
    field->takesPaste = [&](const std::string& text) {
        offered.push_back(text);
        // Takes just the texts that begin with "code"; others are left to the normal paste.
        return text.starts_with("code");
    };
    Tap(fieldCentre);
    Type("a");
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = KeyCode::LeftControl;
    Input::Queue(e);
    Clipboard::SetText("code\nrest");
    Key(KeyCode::V);
    // The paste was taken, so not even its first line reaches the field.
    EXPECT_EQ(field->text(), "a");
    Clipboard::SetText("word\nrest");
    Key(KeyCode::V);
    // Refused by the callback, so the first line is typed in after the "a".
    EXPECT_EQ(field->text(), "aword");
    // Both offers arrive complete, with the line break and what follows it.
    EXPECT_EQ(offered, (std::vector<std::string>{"code\nrest", "word\nrest"}));
    Clipboard::SetText("");
}

}  // namespace
}  // namespace engine
