#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"

namespace game {

// The widgets of the account screen, and the two ways it is laid out.
class TitleUIManager : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text_Title;
    engine::Ref<engine::InputField> inputFIeld_ID;
    engine::Ref<engine::InputField> inputFIeld_Pass;
    engine::Ref<engine::InputField> inputFIeld_Email;
    engine::Ref<engine::GameObject> gameObject_Conecting;
    engine::Ref<engine::Text> text_TryAgain;
    engine::Ref<engine::Button> button_StartAuth;
    engine::Ref<engine::Button> button_ChangeMode;

    void ShowLogInMenu(std::function<void()> onStartAuth, std::function<void()> onChangeMode);
    void ShowSignUpMenu(std::function<void()> onStartAuth, std::function<void()> onChangeMode);
    void SetConecting(bool shown);
    void SetTryAgain(bool shown);
    std::string IDText() const;
    std::string PassText() const;

protected:
    // Tab moves to the password, as on a web form.
    void Update() override;

private:
    // Replaces every earlier click handler, sets the label and enables the button.
    static void Bind(engine::Button* button, const std::string& label, std::function<void()> onClick);
};

}  // namespace game
