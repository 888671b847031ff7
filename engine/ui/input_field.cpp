/*
 * Runs a one-line text entry from focus to finished edit. Selection, or ActivateInputField, sets
 * focused_; while it is set, Update gathers the frame's keys, typed text and paste into a copy and
 * hands that to setText, which stores it, refreshes the label and placeholder and tells the
 * listeners. DeactivateInputField ends the edit and reports the text. Lengths count UTF-8 code
 * points, while the string itself is cut by bytes.
 */
#include "engine/ui/input_field.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace engine {
namespace {

// In UTF-8 each byte of a character after its first has the form 10xxxxxx.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodePointCount(const std::string& s) {
    size_t count = 0;
    for (char c : s) count += IsContinuationByte(c) ? 0 : 1;
    return count;
}

// The byte length of the first `limit` code points.
size_t PrefixBytes(const std::string& s, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Stops at the first byte of the character after the limit, so no character is split:
        // limit 3 on "あいうえお" returns 9, three characters of three bytes.
        if (!IsContinuationByte(s[i]) && count++ == limit) return i;
    }
    return s.size();
}

void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuationByte(s.back())) s.pop_back();
    // The continuation bytes are gone by now; this removes the byte that began the character.
    if (!s.empty()) s.pop_back();
}

}  // namespace

void InputField::setText(std::string text) {
    // Cutting comes before the comparison, so an overlong text that shortens to the current one
    // raises no change event.
    if (characterLimit_ > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit_)));
    if (text == text_) {
        // Update comes through here on each frame of editing, and the composition may have changed
        // although the text has not.
        Refresh();
        return;
    }
    text_ = std::move(text);
    // The label is brought up to date first, so listeners find it matching the text.
    Refresh();
    onValueChanged.Invoke(text_);
}

Text* InputField::textComponent() const {
    return textComponent_.get();
}

void InputField::setTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

Graphic* InputField::placeholder() const {
    return placeholder_.get();
}

void InputField::setPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Shortens the present text to the new limit and reports the change if anything was cut.
    setText(text_);
}

void InputField::Refresh() {
    const std::string& composing = focused_ ? Input::compositionString() : std::string();
    if (textComponent_) textComponent_->setText(text_ + composing);
    // An unfinished composition hides the placeholder too, as it is shown in the label.
    if (placeholder_) placeholder_->setEnabled(text_.empty() && composing.empty());
}

bool InputField::AnyFocused() {
    EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->isFocused();
}

bool InputField::Editable() const {
    return interactable_ && !readOnly_ && isActiveAndEnabled() &&
           CanvasGroup::AllowsInteraction(gameObject());
}

void InputField::Start() {
    Refresh();
}

void InputField::ActivateInputField() {
    if (!Editable()) return;
    if (EventSystem* events = EventSystem::current();
        events && events->currentSelectedGameObject() != &gameObject()) {
        events->SetSelectedGameObject(&gameObject());
    }
    // Also gives the focus when there is no event system to select the field through.
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection is: if deselecting leads back here through OnDeselect, the
    // check above returns and onEndEdit is called once.
    focused_ = false;
    if (EventSystem* events = EventSystem::current();
        events && events->currentSelectedGameObject() == &gameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    if (Editable()) focused_ = true;
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

// The listeners may belong to objects leaving with this one (a closing panel, an unloading
// scene), so switching the field off drops the focus without calling them.
void InputField::OnDisable() {
    // With the flag already down, an OnDeselect caused by clearing the selection ends nothing and
    // calls no listener.
    focused_ = false;
    if (EventSystem* events = EventSystem::current();
        events && events->currentSelectedGameObject() == &gameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
}

void InputField::Update() {
    if (!focused_) return;
    // A field made read-only or blocked by a canvas group in mid-edit ends the edit and reports
    // its text.
    if (!Editable()) {
        DeactivateInputField();
        return;
    }
    std::string edited = text_;
    // Removes from the text as it was before this frame; characters typed in the same frame are
    // added afterwards.
    if (Input::GetKeyDown(KeyCode::Backspace) && Input::compositionString().empty()) PopCodePoint(edited);
    std::string typed = Input::inputString();
    if (Input::control() && Input::GetKeyDown(KeyCode::V)) {
        // One line only: the field ends its edit at a line break, a pasted one would be lost.
        std::string pasted = Clipboard::GetText();
        if (takesPaste && takesPaste(pasted)) return;
        // Without a line break the search returns npos and substr keeps everything.
        pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
        typed += pasted;
    }
    if (Input::control() && Input::GetKeyDown(KeyCode::C)) Clipboard::SetText(text_);
    for (char c : typed) {
        // Filtering byte by byte cannot harm longer characters: all their bytes are 0x80 or above.
        if (c == '\n' || c == '\r' || c == '\t') continue;
        edited.push_back(c);
    }
    if (characterLimit_ > 0 && CodePointCount(edited) > static_cast<size_t>(characterLimit_)) {
        edited.resize(PrefixBytes(edited, static_cast<size_t>(characterLimit_)));
    }
    setText(std::move(edited));
    // The input method takes Return to commit what it composes; only a plain Return ends the edit.
    if (Input::GetKeyDown(KeyCode::Return) && Input::compositionString().empty()) DeactivateInputField();
}

void InputField::Describe(nlohmann::json& fields) const {
    fields["text"] = text_;
    fields["readOnly"] = readOnly_;
    fields["focused"] = focused_;
}

}  // namespace engine
