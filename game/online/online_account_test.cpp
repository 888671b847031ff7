/*
 * Runs the automatic account's sign-up, log-in and renaming against a server and checks the
 * outcome through log lines, stored preferences and the browser's panel flags. Requests are
 * answered later, so the tests start an action, call Settle and only then look. The expected log
 * texts are the literal strings of the account code and must change together with them. One test
 * swaps in a small HTTP server of its own to count requests.
 */
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/game_object.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/online/id_checker.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/string_utils.hpp"
#include "tests/support/online_rig.hpp"

namespace game {
namespace {

using engine::PlayerPrefs;

bool FromAlphabet(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

TEST(StringUtilsTest, GeneratedTextHasTheLengthAndTheAlphabetAndDiffersEachTime) {
    engine::Runtime runtime;
    std::string a = StringUtils::GeneratePassword(8);
    std::string b = StringUtils::GeneratePassword(8);
    EXPECT_EQ(a.size(), 8u);
    EXPECT_TRUE(FromAlphabet(a) && FromAlphabet(b)) << a << " " << b;
    EXPECT_NE(a, b);
    // Every character of the alphabet turns up over enough draws: none is left out.
    std::string many = StringUtils::GeneratePassword(3000);
    for (char c : std::string(StringUtils::kPasswordAlphabet))
        EXPECT_NE(many.find(c), std::string::npos) << c;
}

// Adds the scene object whose Start chooses between loading the player's stages and logging in.
class OnlineAccountTest : public OnlineTest {
protected:
    // The check the player stages screen carries, as a scene places it.
    void GameObjectWithIDChecker() {
        engine::GameObject::Create("IDChecker")->AddComponent<IDChecker>();
        Frames(1);
    }
};

// With nothing stored, Login finds an empty name and hands over to SignUp. That passes an empty
// Attempt, so no stage list is fetched after the success.
TEST_F(OnlineAccountTest, TheFirstVisitSignsUpOnceKeepsThePasswordSealedAndLoadsNothing) {
    GameObjectWithIDChecker();
    Settle();
    EXPECT_EQ(log.Count("未ログインまたは取得に失敗"), 1);
    EXPECT_EQ(log.Count("新規登録に成功"), 1);
    EXPECT_FALSE(log.Contains("loadMyStageListFromIDList"));
    const std::string id = PlayerPrefs::GetString("user_ID");
    const std::string password = PlayerPrefs::GetProtectedString("user_PASS");
    EXPECT_EQ(id.size(), 8u);
    EXPECT_EQ(password.size(), 8u);
    EXPECT_TRUE(FromAlphabet(id) && FromAlphabet(password));
    // Name and password come from two separate draws.
    EXPECT_NE(id, password);
    EXPECT_TRUE(log.Contains("user_ID : " + id + "でサインアップする"));
    // On disk the password and the session token are sealed; neither is in any log line.
    std::string file = engine::ReadBytes(folder.path() / "prefs.json");
    EXPECT_EQ(file.find(password), std::string::npos);
    EXPECT_EQ(file.find(GameToken()), std::string::npos);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find(GameToken()), std::string::npos) << line;
    }
    // The server has the account under that name and password.
    int status = 0;
    // Logging in from outside the game shows that the stored pair is the one that was sent.
    Call("POST", "/v1/login", {{"userName", id}, {"password", password}}, "", &status);
    EXPECT_EQ(status, 200);
}

// Takes the other branch of IDChecker::Start: a session exists, so the stages load with neither a
// log-in nor a sign-up.
TEST_F(OnlineAccountTest, ALaterVisitUsesTheCurrentUserAndLoadsTheOwnStages) {
    SignUpGame();
    const std::string id = PlayerPrefs::GetString("user_ID");
    // A later run: nothing in memory, the session in the preferences.
    Connect();
    GameObjectWithIDChecker();
    Settle();
    EXPECT_TRUE(log.Contains("ログイン中のユーザー: " + id));
    EXPECT_TRUE(log.Contains("LoadMyStageList Succeeded"));
    EXPECT_TRUE(log.Contains("0個のデータがあった"));
    EXPECT_FALSE(log.Contains("でサインアップする"));
    EXPECT_EQ(Browser().myShareName, "No Name");
}

// Unlike a sign-up, a log-in from Login carries a success step, which fetches the stage list.
TEST_F(OnlineAccountTest, AStoredIDWithoutASessionLogsInAndThenLoadsTheOwnStages) {
    SignUpGame();
    OnlineConnection::ClearSession();
    Connect();
    StageDataSaveSystem::Login();
    Settle();
    EXPECT_TRUE(log.Contains("ログインに成功！"));
    EXPECT_TRUE(log.Contains("LoadMyStageList Succeeded"));
    EXPECT_TRUE(log.Contains("loadMyStageListFromIDList"));
}

TEST_F(OnlineAccountTest, ATakenNameDrawsOneNewPairAndATakenSecondNameGivesUp) {
    SignUpOther("takenone");
    SignUpOther("takentwo");
    // Each pair uses two draws, name first. The server refuses takenone with a 409, so the second
    // pair, freename and passwor2, is stored and sent.
    StringUtils::ScriptedDraws = std::vector<std::string>{"takenone", "password", "freename", "passwor2"};
    StageDataSaveSystem::SignUp();
    Settle();
    EXPECT_EQ(log.Count("新規登録に成功"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("user_ID"), "freename");
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "passwor2");

    // Both draws taken: one retry only, then the failure is logged and shown.
    PlayerPrefs::DeleteKey("user_ID");
    OnlineConnection::ClearSession();
    log.Clear();
    // The second pair is sent with mayRedraw false, so its 409 is treated as an ordinary failure
    // and no third pair is drawn.
    StringUtils::ScriptedDraws = std::vector<std::string>{"takenone", "password", "takentwo", "password"};
    // SignUp turns to Login while a name is stored, which is why user_ID was deleted first.
    StageDataSaveSystem::SignUp();
    Settle();
    EXPECT_EQ(log.Count("新規登録に成功"), 0);
    EXPECT_EQ(log.Count("user_ID : takenoneでサインアップする"), 1);
    EXPECT_EQ(log.Count("user_ID : takentwoでサインアップする"), 1);
    EXPECT_TRUE(Browser().errorShown);
}

// The log-in is answered with 401, and LoginWith then signs up with the same pair. Nothing new is
// generated or stored, so the player keeps the name and password.
TEST_F(OnlineAccountTest, AStoredPairTheServerDoesNotKnowSignsUpWithThatPair) {
    PlayerPrefs::SetString("user_ID", "kept1234");
    PlayerPrefs::SetProtectedString("user_PASS", "secret99");
    StageDataSaveSystem::Login();
    Settle();
    EXPECT_TRUE(log.Contains("user_ID : kept1234"));
    EXPECT_TRUE(log.Contains("新規登録に成功"));
    EXPECT_EQ(PlayerPrefs::GetString("user_ID"), "kept1234");
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), "secret99");
    int status = 0;
    Call("POST", "/v1/login", {{"userName", "kept1234"}, {"password", "secret99"}}, "", &status);
    EXPECT_EQ(status, 200);
}

TEST_F(OnlineAccountTest, ChangingTheNameStoresItAndAnEmptyNameIsNoName) {
    SignUpGame();
    // ChangeMyName replaces an empty name before sending it. The result is read back from the
    // server, not from the game's cached user.
    for (auto [asked, stored] : {std::pair{"Sawyer", "Sawyer"}, {"", "No Name"}}) {
        StageDataSaveSystem::ChangeMyName(asked);
        Settle();
        nlohmann::json me = Call("GET", "/v1/users/me", nullptr, GameToken());
        EXPECT_EQ(me.value("shareName", ""), stored) << asked;
    }
}

// A server that logs everybody in and then cannot find them: the game logs in again once per
// attempt and then shows the error panel, instead of going round for ever.
class ForgetfulServer {
public:
    // Returns only once the server is running, so a test can send requests straight away.
    ForgetfulServer() {
        http_.Post("/v1/login", [this](const httplib::Request&, httplib::Response& res) {
            ++logins;
            res.set_content(R"({"objectId":"u1","userName":"kept1234","sessionToken":"t"})",
                            "application/json");
        });
        http_.Get("/v1/users/me", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches;
            res.status = 500;
            res.set_content(R"({"error":"lost","code":500})", "application/json");
        });
        // Binding here, before the thread starts, means url() already has the real port when the
        // constructor ends.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return so that the join can finish. Destroying a thread that
    // is still joinable would end the program.
    ~ForgetfulServer() {
        http_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Atomic because the handlers count on the server's threads while the test reads from its own.
    std::atomic<int> logins{0};
    std::atomic<int> fetches{0};

private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

// The first fetch fails and leads to a log-in, whose success step fetches again with logging in
// switched off. The second failure therefore ends at the error panel: two fetches, one log-in.
TEST_F(OnlineAccountTest, AFetchThatKeepsFailingAfterGoodLogInsEndsAtTheErrorPanel) {
    ForgetfulServer forgetful;
    OnlineConnection::Reset();
    OnlineConnection::Settings().serverUrl = forgetful.url();
    PlayerPrefs::SetString("user_ID", "kept1234");
    PlayerPrefs::SetProtectedString("user_PASS", "secret99");
    StageDataSaveSystem::LoadMyStageList();
    Settle();
    EXPECT_EQ(forgetful.fetches, 2);
    EXPECT_EQ(forgetful.logins, 1);
    EXPECT_EQ(log.Count("LoadMyStageList Failed  ログインするで"), 2);
    EXPECT_TRUE(Browser().errorShown);
    // No request may be left in flight, or the cycle would still be going round.
    EXPECT_FALSE(Busy());
    // Its connections close before it stops, so it need not wait for them to idle out.
    OnlineConnection::Reset();
}

// A request that gets no answer is not a 401, so the game must not take the account for unknown.
// Name, password and session all have to survive for a later try.
TEST_F(OnlineAccountTest, AServerThatIsDownShowsTheErrorPanelAndKeepsTheAccount) {
    SignUpGame();
    const std::string id = PlayerPrefs::GetString("user_ID");
    const std::string password = PlayerPrefs::GetProtectedString("user_PASS");
    Connect();
    server->Stop();
    GameObjectWithIDChecker();
    Settle();
    EXPECT_TRUE(Browser().errorShown);
    // The loading panel has to go on failure too, or it would stay up along with the error panel.
    EXPECT_FALSE(Browser().loadingShown);
    EXPECT_EQ(PlayerPrefs::GetString("user_ID"), id);
    EXPECT_EQ(PlayerPrefs::GetProtectedString("user_PASS"), password);
    EXPECT_TRUE(OnlineConnection::HasSession());
}

}  // namespace
}  // namespace game
