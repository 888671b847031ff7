/*
 * Lays out one set of widgets for either logging in or signing up, and reads back what was typed.
 * Both layouts go through Bind, which gives the two shared buttons their label and handler.
 * Missing widgets are skipped, so a screen may leave some of them out.
 */
#include "game/online/title_ui_manager.hpp"

#include "engine/input/input.hpp"

namespace game {

void TitleUIManager::Bind(engine::Button* button, const std::string& label, std::function<void()> onClick) {
    if (!button) return;
    // The same buttons serve both layouts, so without this a press after a switch would run the
    // log-in and the sign-up handler together.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(onClick));
    if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) text->setText(label);
    button->setInteractable(true);
}

void TitleUIManager::ShowLogInMenu(std::function<void()> onStartAuth, std::function<void()> onChangeMode) {
    if (text_Title) text_Title->setText("Log In");
    Bind(button_StartAuth.get(), "Log In", std::move(onStartAuth));
    Bind(button_ChangeMode.get(), "Create New Account", std::move(onChangeMode));
    // The e-mail field takes input in the sign-up layout and is locked here.
    if (inputFIeld_Email) inputFIeld_Email->setInteractable(false);
}

void TitleUIManager::ShowSignUpMenu(std::function<void()> onStartAuth, std::function<void()> onChangeMode) {
    if (text_Title) text_Title->setText("Sign Up");
    Bind(button_StartAuth.get(), "Sign Up", std::move(onStartAuth));
    Bind(button_ChangeMode.get(), "Use Existed Account", std::move(onChangeMode));
    if (inputFIeld_Email) inputFIeld_Email->setInteractable(true);
}

void TitleUIManager::SetConecting(bool shown) {
    if (gameObject_Conecting) gameObject_Conecting->SetActive(shown);
}

void TitleUIManager::SetTryAgain(bool shown) {
    if (text_TryAgain) text_TryAgain->gameObject().SetActive(shown);
}

std::string TitleUIManager::IDText() const {
    // A missing field reads as an empty ID, just like one left blank.
    return inputFIeld_ID ? inputFIeld_ID->text() : "";
}

std::string TitleUIManager::PassText() const {
    return inputFIeld_Pass ? inputFIeld_Pass->text() : "";
}

void TitleUIManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Tab) && inputFIeld_Pass)
        inputFIeld_Pass->ActivateInputField();
}

}  // namespace game
