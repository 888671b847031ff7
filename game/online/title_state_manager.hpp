#pragma once

#include "engine/core/behaviour.hpp"
#include "game/online/title_ui_manager.hpp"
#include "game/online/user_auth.hpp"

namespace game {

enum class TitleState { Advertize = 0, Title = 1, Login = 2, SignUp = 3 };

// The account screen: log in to an existing account or create one by hand; a success opens the
// editor, a failure asks to try again.
class TitleStateManager : public engine::Behaviour {
public:
    engine::Ref<TitleUIManager> ui;
    engine::Ref<UserAuth> auth;
    TitleState CurentTitleState = TitleState::Login;

    void OnLogIn();
    void OnSignUp();
    void OnLogIngUserAuth();
    void OnSignUPUserAuth();
    void OnLoadCoreScene();
    void OnTryAgain();

protected:
    void Start() override;

private:
    UserAuth* Auth();
    // Callbacks for the answer, dropped if the screen has gone by then.
    std::function<void()> Later(void (TitleStateManager::*step)());
};

}  // namespace game
