#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/ui/select_handler.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. Pressing it gives it the focus; while focused it takes the typed text
// and Backspace, one character (UTF-8 code point) at a time, up to characterLimit characters.
// Ctrl+V pastes the clipboard's text (its first line), Ctrl+C copies the field's text. What an
// input method is still composing shows after the text until it is committed or dropped.
// Return, or pressing anything else, ends the edit and calls onEndEdit with the text. The text
// component shows the text; the placeholder shows only while the text is empty. Switching the
// field off ends the focus without onEndEdit.
class InputField : public Behaviour, public SelectHandler {
public:
    const std::string& text() const { return text_; }
    // Cut to characterLimit; calls onValueChanged when it changes.
    void setText(std::string text);
    Text* textComponent() const;
    void setTextComponent(Text* text);
    Graphic* placeholder() const;
    void setPlaceholder(Graphic* placeholder);
    // 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    // A read-only field shows its text but never takes the focus.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    bool isFocused() const { return focused_; }
    // Whether the event system's selection is a focused field: keys then belong to typing.
    static bool AnyFocused();
    // Takes the focus as if pressed, when editable.
    void ActivateInputField();
    // Ends the edit as if focus left.
    void DeactivateInputField();

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    // Offered the whole clipboard text on Ctrl+V before any of it is typed in, line breaks and all;
    // answering true takes it, and the field's text stays as it was.
    std::function<bool(const std::string&)> takesPaste;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;
    bool HandlesPointerEvents() const override { return true; }

    void Describe(nlohmann::json& fields) const override;

private:
    bool Editable() const;
    void Refresh();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool interactable_ = true;
    bool focused_ = false;
};

}  // namespace engine
