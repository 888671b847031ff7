#include "game/scenes/online_scenes.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/online/title_state_manager.hpp"
#include "game/online/user_auth.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

class AccountScreenTest : public OnlineTest {
protected:
    // Both point into the loaded scene, so a test that loads the screen again must look up what it
    // goes on using.
    TitleUIManager* ui = nullptr;
    TitleStateManager* state = nullptr;

    void SetUp() override {
        OnlineTest::SetUp();
        runtime.RegisterScene("Account", BuildAccountScene);
        // The editor's place: where a good log-in leads.
        runtime.RegisterScene("Editor", [](engine::Scene&) { engine::GameObject::Create("EditorStandIn"); });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Account"));
        Frames(2);
        ui = engine::FindObjectOfType<TitleUIManager>();
        state = engine::FindObjectOfType<TitleStateManager>();
        ASSERT_TRUE(ui && state);
    }
    static std::string Label(engine::Button* button) {
        return button->gameObject().GetComponentInChildren<engine::Text>(true)->text();
    }
    void Fill(const std::string& id, const std::string& password) {
        ui->inputFIeld_ID->setText(id);
        ui->inputFIeld_Pass->setText(password);
    }
    // Presses the button and lets the request play out, so the checks that follow can read its
    // outcome.
    void Start() {
        ui->button_StartAuth->onClick.Invoke();
        Settle();
    }
    bool Shown(engine::GameObject* object) const { return object->activeSelf(); }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }
};

// Goes from log-in to sign-up and back. The e-mail field can be edited in sign-up but not in
// log-in.
TEST_F(AccountScreenTest, TheScreenOpensOnLogInAndTheModeButtonSwitchesBothWays) {
    EXPECT_EQ(state->CurentTitleState, TitleState::Login);
    EXPECT_EQ(ui->text_Title->text(), "Log In");
    EXPECT_EQ(Label(ui->button_StartAuth.get()), "Log In");
    EXPECT_EQ(Label(ui->button_ChangeMode.get()), "Create New Account");
    EXPECT_FALSE(ui->inputFIeld_Email->interactable());
    EXPECT_FALSE(Shown(&ui->text_TryAgain->gameObject()));
    ui->button_ChangeMode->onClick.Invoke();
    EXPECT_EQ(state->CurentTitleState, TitleState::SignUp);
    EXPECT_EQ(ui->text_Title->text(), "Sign Up");
    EXPECT_EQ(Label(ui->button_StartAuth.get()), "Sign Up");
    EXPECT_EQ(Label(ui->button_ChangeMode.get()), "Use Existed Account");
    EXPECT_TRUE(ui->inputFIeld_Email->interactable());
    // Binding replaces the handlers: one press is one switch.
    EXPECT_EQ(ui->button_ChangeMode->onClick.listenerCount(), 1);
    ui->button_ChangeMode->onClick.Invoke();
    EXPECT_EQ(state->CurentTitleState, TitleState::Login);
}

// The steps build on each other: the sign-up creates the account that both later log-ins use, one
// with a wrong password and one with the right one.
TEST_F(AccountScreenTest, ASignUpByHandOpensTheEditorAndAWrongPasswordAsksToTryAgain) {
    ui->button_ChangeMode->onClick.Invoke();
    // Nothing is sent without a password, and the connecting line stays until the mode changes.
    Fill("handmade", "");
    Start();
    EXPECT_FALSE(log.Contains("会員登録成功"));
    EXPECT_TRUE(Shown(ui->gameObject_Conecting.get()));
    EXPECT_EQ(Scene(), "Account");

    Fill("handmade", "hunter22");
    ui->inputFIeld_Email->setText("player@example.com");
    Start();
    EXPECT_TRUE(log.Contains("会員登録成功"));
    EXPECT_EQ(UserAuth::Instance()->CurrentPlayerName, "handmade");
    EXPECT_EQ(Scene(), "Editor");
    EXPECT_TRUE(OnlineConnection::HasSession());
    // Reads every line logged so far, so a password written to the log at any point in the sign-up
    // fails here.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("hunter22"), std::string::npos) << line;

    // The sign-up left for the editor, so the screen is loaded anew. It opens on log-in, which is
    // why the mode button is not pressed this time.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Account"));
    Frames(2);
    ui = engine::FindObjectOfType<TitleUIManager>();
    Fill("handmade", "wrong");
    Start();
    EXPECT_EQ(Scene(), "Account");
    EXPECT_TRUE(Shown(&ui->text_TryAgain->gameObject()));
    EXPECT_FALSE(Shown(ui->gameObject_Conecting.get()));

    // Tried on the same screen without a reload, so a failed log-in must leave the fields and the
    // button usable.
    Fill("handmade", "hunter22");
    Start();
    EXPECT_EQ(Scene(), "Editor");
}

TEST_F(AccountScreenTest, LoggingOutEndsTheSession) {
    ui->button_ChangeMode->onClick.Invoke();
    Fill("leaving1", "pass1234");
    Start();
    ASSERT_TRUE(OnlineConnection::HasSession());
    // Taken before logging out, because the last check sends this old token. The 401 shows that
    // the server itself refuses it, not just that the client forgot it.
    const std::string token = GameToken();
    UserAuth::Instance()->LogOut();
    Settle();
    EXPECT_FALSE(OnlineConnection::HasSession());
    EXPECT_TRUE(UserAuth::Instance()->CurrentPlayerName.empty());
    int status = 0;
    Call("GET", "/v1/users/me", nullptr, token, &status);
    EXPECT_EQ(status, 401);
}

}  // namespace
}  // namespace game
