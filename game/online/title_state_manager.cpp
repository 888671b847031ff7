/*
 * Drives the account screen as a small state machine: Start opens the log-in layout, and the mode
 * button switches between log-in and sign-up. Each layout passes the UI the steps to run on a
 * press, and the start button sends the typed name and password to UserAuth. The answer comes back
 * as OnLoadCoreScene or OnTryAgain.
 */
#include "game/online/title_state_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"

namespace game {

void TitleStateManager::Start() {
    OnLogIn();
    if (ui) ui->SetTryAgain(false);
}

UserAuth* TitleStateManager::Auth() {
    // An auth reference set on this object wins over the shared instance.
    return auth ? auth.get() : UserAuth::Instance();
}

// Wraps a step so that it can be kept and run later: the callback holds a Ref instead of a bare
// this, and the Ref is tested at the time of the call.
std::function<void()> TitleStateManager::Later(void (TitleStateManager::*step)()) {
    engine::Ref<TitleStateManager> self = this;
    return [self, step] {
        if (!self) {
            engine::Log::Info("the account screen is gone; the answer is dropped");
            return;
        }
        (self.get()->*step)();
    };
}

void TitleStateManager::OnLogIn() {
    CurentTitleState = TitleState::Login;
    if (!ui) return;
    ui->SetConecting(false);
    ui->ShowLogInMenu(Later(&TitleStateManager::OnLogIngUserAuth), Later(&TitleStateManager::OnSignUp));
}

void TitleStateManager::OnSignUp() {
    CurentTitleState = TitleState::SignUp;
    if (!ui) return;
    ui->SetConecting(false);
    ui->ShowSignUpMenu(Later(&TitleStateManager::OnSignUPUserAuth), Later(&TitleStateManager::OnLogIn));
}

void TitleStateManager::OnLogIngUserAuth() {
    if (!ui) return;
    if (UserAuth* a = Auth()) {
        a->LogIn(ui->IDText(), ui->PassText(), Later(&TitleStateManager::OnLoadCoreScene),
                 Later(&TitleStateManager::OnTryAgain));
    }
    ui->SetConecting(true);
}

void TitleStateManager::OnSignUPUserAuth() {
    if (!ui) return;
    // The e-mail field is never sent: an account is a name and a password.
    if (UserAuth* a = Auth()) {
        a->SignUp(ui->IDText(), ui->PassText(), Later(&TitleStateManager::OnLoadCoreScene),
                  Later(&TitleStateManager::OnTryAgain));
    }
    ui->SetConecting(true);
}

void TitleStateManager::OnLoadCoreScene() {
    engine::SceneManager::LoadScene("Editor");
}

void TitleStateManager::OnTryAgain() {
    if (!ui) return;
    ui->SetConecting(false);
    ui->SetTryAgain(true);
}

}  // namespace game
