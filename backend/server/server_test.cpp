#include "backend/server/server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <thread>

#include "backend/server/credentials.hpp"
#include "backend/store/store.hpp"
#include "backend/testing/test_database.hpp"

namespace backend {
namespace {

using backend::testing::TestDatabase;
using nlohmann::json;

// Stands in for the game's replay, which the backend cannot link: a solution clears when it has no
// more cuts than the budget and the layout holds both balls. The game's own verifier has tests of
// its own beside it.
class CountingVerifier : public StageVerifier {
public:
    // Judges by content alone, so a test picks the outcome through its data: kLayout with kOneCut
    // clears a budget of 2, while kFourCuts against a budget of 3 fails because 4 is more than 3.
    ReplayVerdict Verify(const ReplayRequest& request) override {
        ++calls;
        bool ballA = false, ballB = false;
        for (const json& record : request.layout) {
            ballA = ballA || record[0] == -1;
            ballB = ballB || record[0] == -2;
        }
        ReplayVerdict verdict;
        verdict.cutsUsed = static_cast<int>(request.solution.size());
        verdict.cleared = ballA && ballB && verdict.cutsUsed <= request.possibleCut;
        if (!verdict.cleared)
            verdict.reason = "did not clear within " + std::to_string(request.possibleCut) + " cuts";
        // Kept so that a test can check the frame limit the server worked out from the solution
        // and its settle time.
        lastFrameLimit = request.frameLimit;
        return verdict;
    }
    // Atomic because the server calls Verify away from the test's thread, which reads the values
    // afterwards.
    std::atomic<int> calls{0};
    std::atomic<int> lastFrameLimit{0};
};

// Holds every replay until released, to fill the queue or keep a request in flight.
class GateVerifier : public StageVerifier {
public:
    // Reports its arrival first and blocks second, so WaitFor can tell that a replay has really
    // begun. Once the gate is open, later calls pass straight through, and each replay counts as
    // cleared whatever it holds.
    ReplayVerdict Verify(const ReplayRequest&) override {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        // The wait gives up the mutex while it sleeps; otherwise Open could never take it to set
        // the flag. The predicate also covers a gate opened before the wait began.
        changed.wait(lock, [&] { return open; });
        ReplayVerdict verdict;
        verdict.cleared = true;
        return verdict;
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        // Wakes all waiters because replays and WaitFor share one condition variable; waking a
        // single one could pick a thread whose condition is still false.
        changed.notify_all();
    }
    // Blocks until at least n replays have arrived since the verifier was made. The count is never
    // lowered, so replays that have finished still count.
    void WaitFor(int n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting >= n; });
    }
    // Guards waiting and open; both are read and changed only while it is held.
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool open = false;
};

// What a test sees of one answer. A status of 0 means that no HTTP answer came at all, so a
// comparison with a real code fails plainly.
struct Reply {
    int status = 0;
    json body;
    std::string text;
    std::string retryAfter;
};

// Holds a record starting with -1 and one starting with -2, the two balls CountingVerifier looks
// for, plus one ordinary shape, so whether it clears depends only on the number of cuts.
const json kLayout = json::parse(
    "[[-1, 0.2, 7.2, 0, 10, 0, 1, 1, 4, 4], [-2, -1.75, -12.4, 0, 11, 0, 1, 1, 4, 4],"
    " [11, -4, 18, 0, 5, 0, 1, 1, 1.5, 1.5]]");
// Its release frame, 65, is the last frame of the solution and enters the expected frame limit in
// the release test.
const json kOneCut = json::parse(R"([{"press": 50, "release": 65, "from": [-11, 15.5], "to": [-8, 20.5]}])");
const json kFourCuts = json::parse(
    R"([{"press": 1, "release": 2, "from": [0, 0], "to": [1, 1]}, {"press": 3, "release": 4, "from": [0, 0], "to": [1, 1]},
        {"press": 5, "release": 6, "from": [0, 0], "to": [1, 1]}, {"press": 7, "release": 8, "from": [0, 0], "to": [1, 1]}])");

// The parameter names the database kind, sqlite or postgresql, so each test body runs against both
// stores with the same expectations.
class ServerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs; server_ is
        // null then, and resetting it does nothing.
        if (!TestDatabase::Available(GetParam())) GTEST_SKIP() << "KERFWELL_TEST_POSTGRES is not set";
        database_ = std::make_unique<TestDatabase>(GetParam());
    }

    // Must be called by the test itself, after it has set listCacheAge_ if it needs another age.
    // The default burst of 100 per name keeps the name limit out of the way of tests that are not
    // about it.
    void StartServer(std::shared_ptr<StageVerifier> verifier = nullptr, double nameBurst = 100) {
        ServerOptions options;
        options.database = database_->url();
        options.threads = 8;
        // Kept in the fixture as well as handed to the server, so that a test can look into the
        // same object after its requests.
        verifier_ = verifier ? verifier : std::make_shared<CountingVerifier>();
        options.verifier = verifier_;
        // One worker and one queue place make the capacity exactly two releases: one replaying and
        // one waiting. The queue test counts on a third being refused.
        options.verifyWorkers = 1;
        options.verifyQueue = 1;
        // A fixed day number, so upload days and ranking windows do not depend on the date the
        // tests run.
        options.today = 400;
        options.listCacheAge = listCacheAge_;
        // All requests come from the same loopback address, so a normal address limit would soon
        // refuse the many sign-ups and log-ins.
        options.addressBurst = options.addressPerMinute = 1000;
        options.nameBurst = nameBurst;
        // Refills so slowly that no spent attempt comes back during a short test.
        options.namePerMinute = 1;
        // The server may log from several threads at once, so the lines are gathered under a lock.
        // The string_view is copied into a string, since the text behind it need not outlive the
        // call.
        options.log = [this](std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        server_ = std::make_unique<Server>(std::move(options));
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
    }

    // Sends the body exactly as given, which lets tests send broken JSON. Each call has a client
    // and connection of its own, so calls from several threads share nothing here. A GET drops the
    // body, and a method other than GET, PUT or POST goes out as DELETE.
    Reply SendText(const std::string& method, const std::string& path, const std::string& body = {},
                   const std::string& token = {}) {
        httplib::Client client("127.0.0.1", server_->port());
        // Longer than the pauses in the queue test, where an answer is held back until the gate
        // opens.
        client.set_read_timeout(30);
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, which is how a request without a
        // session is made.
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result res = method == "GET"    ? client.Get(path, headers)
                              : method == "PUT"  ? client.Put(path, headers, body, "application/json")
                              : method == "POST" ? client.Post(path, headers, body, "application/json")
                                                 : client.Delete(path, headers, body, "application/json");
        Reply reply;
        if (!res) return reply;
        reply.status = res->status;
        reply.text = res->body;
        // With exceptions turned off, text that is not JSON gives a discarded value instead of
        // ending the test with a throw; the raw text stays in reply.text for the failure message.
        reply.body = json::parse(res->body, nullptr, false);
        reply.retryAfter = res->get_header_value("Retry-After");
        return reply;
    }
    Reply Send(const std::string& method, const std::string& path, const json& body,
               const std::string& token = {}) {
        return SendText(method, path, body.dump(), token);
    }

    // A signed-up user's session token and object ID.
    std::pair<std::string, std::string> SignUp(const std::string& name) {
        // The password is derived from the name, so a test can log the same user in again:
        // other002 has the password pw-other002.
        Reply r = Send("POST", "/v1/users", json{{"userName", name}, {"password", "pw-" + name}});
        EXPECT_EQ(r.status, 201) << r.text;
        return {r.body.value("sessionToken", ""), r.body.value("objectId", "")};
    }

    // Saves an unpublished stage with a budget of 3 and returns the whole record. A failed save is
    // reported, but the helper still returns, so later checks may fail as a result.
    json Draft(const std::string& token, const std::string& title = "draft") {
        Reply r = Send("POST", "/v1/stages",
                       json{{"title", title}, {"StageInfoList", kLayout}, {"possibleCut", 3}}, token);
        EXPECT_EQ(r.status, 201) << r.text;
        return r.body;
    }

    // Publishes in one step, without a draft first, which is why 201 is expected. One cut against
    // a budget of 2 satisfies CountingVerifier; with a closed GateVerifier the call would block.
    json Published(const std::string& token, const std::string& title = "published") {
        Reply r = Send(
            "POST", "/v1/releases",
            json{{"title", title}, {"StageInfoList", kLayout}, {"possibleCut", 2}, {"solution", kOneCut}},
            token);
        EXPECT_EQ(r.status, 201) << r.text;
        return r.body;
    }

    // The server goes first: it logs while it stops.
    void TearDown() override { server_.reset(); }

    // Members are destroyed in reverse order, so the database outlives the server that uses it,
    // and so do the log and its mutex.
    std::unique_ptr<TestDatabase> database_;
    std::chrono::milliseconds listCacheAge_{1000};
    std::shared_ptr<StageVerifier> verifier_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
    std::unique_ptr<Server> server_;
};

TEST_P(ServerTest, AccountsSignUpLogInChangeTheirNameAndLogOut) {
    StartServer();
    Reply health = SendText("GET", "/health");
    EXPECT_EQ(health.status, 200);
    // The server names its store with the same word as the test parameter, which proves that this
    // run really uses the database it claims to test.
    EXPECT_EQ(health.body["store"], GetParam());

    Reply signUp = Send("POST", "/v1/users", json{{"userName", "a1b2c3d4"}, {"password", "e5f6g7h8"}});
    ASSERT_EQ(signUp.status, 201);
    EXPECT_EQ(signUp.body["shareName"], "No Name");
    EXPECT_EQ(signUp.body["FavoriteStageIDList"], json::array());
    const std::string first = signUp.body["sessionToken"];
    // The table of hostile requests forges a token of this same length.
    EXPECT_EQ(first.size(), 64u);
    // The name is taken, so the sign-up is refused even though the password differs.
    EXPECT_EQ(Send("POST", "/v1/users", json{{"userName", "a1b2c3d4"}, {"password", "other"}}).status, 409);

    // A wrong password and an unknown user get the same answer.
    Reply wrong = Send("POST", "/v1/login", json{{"userName", "a1b2c3d4"}, {"password", "nope"}});
    Reply unknown = Send("POST", "/v1/login", json{{"userName", "nobody99"}, {"password", "nope"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.text, unknown.text);
    Reply login = Send("POST", "/v1/login", json{{"userName", "a1b2c3d4"}, {"password", "e5f6g7h8"}});
    ASSERT_EQ(login.status, 200);
    const std::string second = login.body["sessionToken"];
    // Each log-in opens a session of its own. The first token stays valid beside the second, as
    // the requests below show.
    EXPECT_NE(first, second);

    EXPECT_EQ(Send("PUT", "/v1/users/me", json{{"shareName", "Kiri 切り"}}, first).body["shareName"],
              "Kiri 切り");
    // Clearing the share name brings back the name a new account starts with, instead of storing
    // an empty one.
    EXPECT_EQ(Send("PUT", "/v1/users/me", json{{"shareName", ""}}, first).body["shareName"], "No Name");
    EXPECT_EQ(Send("PUT", "/v1/users/me", json{{"shareName", std::string(25, 'n')}}, first).status, 400);
    // A valid share name does not help: the favourite list cannot be written here, and the request
    // is refused as a whole.
    EXPECT_EQ(
        Send("PUT", "/v1/users/me", json{{"shareName", "x"}, {"FavoriteStageIDList", {"a"}}}, first).status,
        400);

    // Logging out ends only the session that asked for it: the first token is then refused while
    // the second still works.
    EXPECT_EQ(SendText("POST", "/v1/logout", "", first).status, 200);
    EXPECT_EQ(SendText("GET", "/v1/users/me", "", first).status, 401);
    EXPECT_EQ(SendText("GET", "/v1/users/me", "", second).body["userName"], "a1b2c3d4");

    // Neither the password nor a token reaches the log.
    for (const std::string& line : log_) {
        EXPECT_EQ(line.find("e5f6g7h8"), std::string::npos) << line;
        EXPECT_EQ(line.find(first), std::string::npos) << line;
        EXPECT_EQ(line.find(second), std::string::npos) << line;
    }
}

TEST_P(ServerTest, AStageIsSavedOverwrittenProvedReleasedAndPlayed) {
    StartServer();
    const auto [author, authorId] = SignUp("author01");
    const auto [player, playerId] = SignUp("player01");
    Send("PUT", "/v1/users/me", json{{"shareName", "Maker"}}, author);

    // Leaves out the budget and sends an empty title, to show the defaults: a budget of 10 and the
    // title No Title.
    Reply saved = Send("POST", "/v1/stages", json{{"title", ""}, {"StageInfoList", kLayout}}, author);
    ASSERT_EQ(saved.status, 201) << saved.text;
    const std::string id = saved.body["objectId"];
    EXPECT_EQ(saved.body["title"], "No Title");
    EXPECT_EQ(saved.body["shareName"], "Maker");
    EXPECT_EQ(saved.body["userObjectID"], authorId);
    EXPECT_EQ(saved.body["isReleased"], false);
    EXPECT_EQ(saved.body["possibleCut"], 10);
    // A draft has no plays to take a rate from and no upload day, so both keys are absent rather
    // than null or 0.
    EXPECT_FALSE(saved.body.contains("percent_Completed"));
    EXPECT_FALSE(saved.body.contains("day_Uploaded"));

    // A draft of someone else answers 404, just as an unknown ID does, so the answer does not give
    // away that it exists.
    EXPECT_EQ(SendText("GET", "/v1/stages/" + id, "", player).status, 404);
    Reply over = Send("PUT", "/v1/stages/" + id,
                      json{{"title", "Swing"}, {"StageInfoList", kLayout}, {"possibleCut", 3}}, author);
    ASSERT_EQ(over.status, 200) << over.text;
    EXPECT_EQ(over.body["title"], "Swing");
    // An overwrite that sends no budget keeps the one saved.
    EXPECT_EQ(Send("PUT", "/v1/stages/" + id, json{{"title", "Swing"}, {"StageInfoList", kLayout}}, author)
                  .body["possibleCut"],
              3);

    // Four cuts do not clear a stage of three: refused, and the draft is as it was.
    Reply refused =
        Send("POST", "/v1/releases",
             json{{"objectId", id}, {"title", "Swing"}, {"StageInfoList", kLayout}, {"solution", kFourCuts}},
             author);
    // The request sends no budget, so the saved 3 applies. The verifier finds four cuts, and its
    // own reason comes back in the error text.
    EXPECT_EQ(refused.status, 422) << refused.text;
    EXPECT_NE(refused.body["error"].get<std::string>().find("did not clear within 3 cuts"),
              std::string::npos);
    EXPECT_EQ(SendText("GET", "/v1/stages/" + id, "", author).body["isReleased"], false);

    Reply released =
        Send("POST", "/v1/releases",
             json{{"objectId", id}, {"title", "Swing"}, {"StageInfoList", kLayout}, {"solution", kOneCut}},
             author);
    // Publishing a saved draft answers 200, because the record existed already; a release without
    // an ID further down creates one and answers 201.
    ASSERT_EQ(released.status, 200) << released.text;
    EXPECT_EQ(released.body["isReleased"], true);
    EXPECT_EQ(released.body["possibleCut"], 3);
    EXPECT_EQ(released.body["day_Uploaded"], 400);
    EXPECT_EQ(released.body["solution"], kOneCut);
    // The last release of the solution is at frame 65 and the default settle time is 30 * 60 =
    // 1800 frames, so the replay may run to frame 1865. The cast holds because StartServer was
    // given no verifier and made a CountingVerifier.
    EXPECT_EQ(static_cast<CountingVerifier&>(*verifier_).lastFrameLimit, 65 + 30 * 60);
    // A stage is released once; publishing it again under another title is a conflict, not an
    // overwrite.
    EXPECT_EQ(
        Send("POST", "/v1/releases",
             json{{"objectId", id}, {"title", "Again"}, {"StageInfoList", kLayout}, {"solution", kOneCut}},
             author)
            .status,
        409);

    const std::string plays = "/v1/stages/" + id + "/plays";
    Reply firstPlay = Send("POST", plays, json{{"completed", true}, {"favorite", "add"}}, player);
    ASSERT_EQ(firstPlay.status, 200) << firstPlay.text;
    EXPECT_EQ(firstPlay.body["stage"]["percent_Completed"], 1.0);
    EXPECT_EQ(firstPlay.body["FavoriteStageIDList"], json::array({id}));
    // The stage is already a favourite of this player, so adding it again leaves the count at 1
    // and reports no change. The play itself still counts: one clear in two plays gives 0.5.
    Reply secondPlay = Send("POST", plays, json{{"completed", false}, {"favorite", "add"}}, player);
    EXPECT_EQ(secondPlay.body["stage"]["count_Fovorite"], 1);
    EXPECT_EQ(secondPlay.body["favoriteChanged"], false);
    EXPECT_EQ(secondPlay.body["stage"]["percent_Completed"], 0.5);
    // The author may play their own published stage. That makes three plays by two players, of
    // whom one has cleared it.
    Reply thirdPlay = Send("POST", plays, json{{"completed", false}}, author);
    EXPECT_EQ(thirdPlay.body["stage"]["count_Played"], 3);
    EXPECT_EQ(thirdPlay.body["stage"]["players"], 2);
    EXPECT_EQ(thirdPlay.body["stage"]["clearers"], 1);
    // The rate is a float widened to double, so it differs from 1.0 / 3.0 in its last digits.
    // Exact equality works because AppendDouble writes text that reads back as the same double.
    EXPECT_EQ(thirdPlay.body["stage"]["percent_Completed"], static_cast<double>(1.0f / 3.0f));
    Reply unfavourite = Send("POST", plays, json{{"completed", true}, {"favorite", "remove"}}, player);
    EXPECT_EQ(unfavourite.body["stage"]["count_Fovorite"], 0);
    EXPECT_EQ(SendText("GET", "/v1/users/me", "", player).body["FavoriteStageIDList"], json::array());

    // A release of a stage never saved is a new published record with the budget it was proved with.
    Reply fresh =
        Send("POST", "/v1/releases", json{{"StageInfoList", kLayout}, {"solution", kOneCut}}, author);
    ASSERT_EQ(fresh.status, 201) << fresh.text;
    // Neither the request nor a saved draft names a budget, so the default of 10 is used for the
    // proof and stored with the stage.
    EXPECT_EQ(fresh.body["possibleCut"], 10);
    EXPECT_EQ(fresh.body["count_Played"], 0);
    EXPECT_EQ(fresh.body["day_Uploaded"], 400);
}

// One request that should be refused, with the status it should get; what is the label printed
// when the row fails. The placeholders may stand in the body as well as in the path.
struct Hostile {
    const char* what;
    const char* method;
    // {draft} and {published} stand for the author's two stages.
    std::string path;
    // "author", "other", "none", "forged", "malformed", "expired", "loggedout".
    const char* who;
    std::string body;
    int status;
};

TEST_P(ServerTest, HostileRequestsChangeNothing) {
    StartServer();
    const auto [author, authorId] = SignUp("author02");
    const auto [other, otherId] = SignUp("other002");
    const std::string draft = Draft(author)["objectId"];
    const std::string published = Published(author)["objectId"];
    // Another player favourites the published stage once, honestly.
    ASSERT_EQ(Send("POST", "/v1/stages/" + published + "/plays",
                   json{{"completed", true}, {"favorite", "add"}}, other)
                  .status,
              200);

    // An expired session, written as the server would have written it a month ago.
    const std::string expired = server::NewSessionToken();
    // The store is given the hash of the token, while the request below carries the token itself,
    // so the row exercises the same lookup as a real session.
    store::Store::Open(database_->url(), 1)->CreateSession(server::TokenHash(expired), otherId, 1000);
    // A second session of the same user, so that logging it out leaves the other token working for
    // the remaining rows.
    const std::string loggedOut =
        Send("POST", "/v1/login", json{{"userName", "other002"}, {"password", "pw-other002"}})
            .body["sessionToken"];
    ASSERT_EQ(SendText("POST", "/v1/logout", "", loggedOut).status, 200);

    const std::string layout = kLayout.dump();
    // A body that is valid in itself, so rows using it are refused for who sends it or for the
    // state of the stage, not for its content.
    const std::string content = R"({"title": "mine now", "StageInfoList": )" + layout + "}";
    const std::string sql = "x'); DROP TABLE stages; --";
    // The 40 opening and 40 closing brackets balance, so the text is well-formed JSON and the
    // refusal is not for a plain syntax error.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Rows run in order against one server and share its two stages. Another user's draft gives
    // 404, but a published stage, which they can see anyway, gives 403. The last row alone
    // succeeds: it signs up a user whose name looks like SQL, and the end of the test logs that
    // user in.
    const std::vector<Hostile> table = {
        {"another user overwrites a draft", "PUT", "/v1/stages/{draft}", "other", content, 404},
        {"another user overwrites a published stage", "PUT", "/v1/stages/{published}", "other", content, 403},
        {"another user releases a draft", "POST", "/v1/releases", "other",
         R"({"objectId": "{draft}", "StageInfoList": )" + layout + R"(, "solution": )" + kOneCut.dump() + "}",
         404},
        {"the author overwrites a published stage", "PUT", "/v1/stages/{published}", "author", content, 409},
        {"the author un-releases", "PUT", "/v1/stages/{published}", "author",
         R"({"isReleased": false, "StageInfoList": )" + layout + "}", 400},
        {"another user reads a draft", "GET", "/v1/stages/{draft}", "other", "", 404},
        {"another user plays a draft", "POST", "/v1/stages/{draft}/plays", "other", R"({"completed": true})",
         404},
        {"the author plays a draft", "POST", "/v1/stages/{draft}/plays", "author", R"({"completed": true})",
         409},
        {"counts written at save", "POST", "/v1/stages", "other",
         R"({"count_Played": 1000, "StageInfoList": )" + layout + "}", 400},
        {"counts written at overwrite", "PUT", "/v1/stages/{draft}", "author",
         R"({"count_Fovorite": 5, "StageInfoList": )" + layout + "}", 400},
        {"counts written with a play", "POST", "/v1/stages/{published}/plays", "other",
         R"({"completed": true, "count_Played": 100})", 400},
        {"a clear rate sent with a play", "POST", "/v1/stages/{published}/plays", "other",
         R"({"completed": true, "percent_Completed": 1.0})", 400},
        {"a play that is not true or false", "POST", "/v1/stages/{published}/plays", "other",
         R"({"completed": "yes"})", 400},
        {"a favourite that is no change", "POST", "/v1/stages/{published}/plays", "other",
         R"({"completed": true, "favorite": "twice"})", 400},
        {"the favourite list written directly", "PUT", "/v1/users/me", "other",
         R"({"FavoriteStageIDList": ["{draft}"]})", 400},
        {"a stage under another author's ID", "POST", "/v1/stages", "other",
         R"({"userObjectID": "{authorId}", "StageInfoList": )" + layout + "}", 400},
        {"a forged token", "PUT", "/v1/stages/{draft}", "forged", content, 401},
        {"a malformed token", "PUT", "/v1/stages/{draft}", "malformed", content, 401},
        {"an expired token", "POST", "/v1/stages/{published}/plays", "expired", R"({"completed": true})",
         401},
        {"a logged-out token", "POST", "/v1/stages/{published}/plays", "loggedout", R"({"completed": true})",
         401},
        {"no token", "POST", "/v1/stages/{published}/plays", "none", R"({"completed": true})", 401},
        {"a forged token on a public read", "GET", "/v1/stages/{published}", "forged", "", 401},
        {"a body over 64 KB", "PUT", "/v1/stages/{draft}", "author", std::string(70 * 1024, ' '), 413},
        {"a truncated body", "PUT", "/v1/stages/{draft}", "author", content.substr(0, content.size() / 2),
         400},
        {"a body that is not JSON", "PUT", "/v1/stages/{draft}", "author", "title=x", 400},
        {"a JSON list for a body", "PUT", "/v1/stages/{draft}", "author", "[1, 2]", 400},
        {"nesting without end", "PUT", "/v1/stages/{draft}", "author", R"({"StageInfoList": )" + deep + "}",
         400},
        {"NaN in a layout", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[-1, NaN, 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"1e300 in a layout", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[-1, 1e300, 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"1e999 in a layout", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[-1, 1e999, 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"a record of 11 numbers", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[-1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1]]})", 400},
        {"a record of 7 numbers", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[-1, 0, 0, 0, 0, 0, 1]]})", 400},
        {"an unknown shape", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[50, 0, 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"a shape index that is not whole", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[10.5, 0, 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"a scale of zero", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[10, 0, 0, 0, 0, 0, 1, 1, 0, 1]]})", 400},
        {"a number given as text", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [[10, "0", 0, 0, 0, 0, 1, 1, 1, 1]]})", 400},
        {"102 records", "PUT", "/v1/stages/{draft}", "author",
         R"({"StageInfoList": [)" +
             [] {
                 // Puts a comma before each record but the first, so the text stays valid JSON and
                 // the number of records is what the row tests.
                 std::string records;
                 for (int i = 0; i < 102; ++i)
                     records += std::string(i ? "," : "") + "[10, 0, 0, 0, 0, 0, 1, 1, 1, 1]";
                 return records;
             }() +
             "]}",
         400},
        {"a budget of 0", "PUT", "/v1/stages/{draft}", "author", R"({"possibleCut": 0, "StageInfoList": [])",
         400},
        {"a budget of 100", "PUT", "/v1/stages/{draft}", "author",
         R"({"possibleCut": 100, "StageInfoList": [])", 400},
        {"a title of 41 characters", "PUT", "/v1/stages/{draft}", "author",
         R"({"title": ")" + std::string(41, 't') + R"(", "StageInfoList": []})", 400},
        {"a title that is not UTF-8", "PUT", "/v1/stages/{draft}", "author",
         "{\"title\": \"\xC3\x28\", \"StageInfoList\": []}", 400},
        {"an unknown field", "PUT", "/v1/stages/{draft}", "author",
         R"({"colour": "red", "StageInfoList": []})", 400},
        {"a release without a solution", "POST", "/v1/releases", "author",
         R"({"objectId": "{draft}", "StageInfoList": )" + layout + "}", 400},
        {"a solution whose frames run backwards", "POST", "/v1/releases", "author",
         R"({"objectId": "{draft}", "StageInfoList": )" + layout +
             R"(, "solution": [{"press": 50, "release": 40, "from": [0, 0], "to": [1, 1]}]})",
         400},
        {"an unknown query", "GET", "/v1/stages?query=everything", "none", "", 400},
        {"an unknown query parameter", "GET", "/v1/stages?query=new&limit=100000", "none", "", 400},
        {"a parameter given twice", "GET", "/v1/stages?query=rank&rankType=3&rankType=0", "none", "", 400},
        {"a rank type out of range", "GET", "/v1/stages?query=rank&rankType=9", "none", "", 400},
        {"a band out of range", "GET", "/v1/stages?query=band&rankType=3&band=6", "none", "", 400},
        {"own stages without a session", "GET", "/v1/stages?query=mine", "none", "", 401},
        {"a report without a session", "POST", "/v1/stages/{published}/reports", "none",
         R"({"reason": "spam"})", 401},
        {"a report with a reason of its own", "POST", "/v1/stages/{published}/reports", "other",
         R"({"reason": "ugly"})", 400},
        {"SQL for a report reason", "POST", "/v1/stages/{published}/reports", "other",
         json{{"reason", sql}}.dump(), 400},
        {"a report without a reason", "POST", "/v1/stages/{published}/reports", "other", "{}", 400},
        {"a report with more than a reason", "POST", "/v1/stages/{published}/reports", "other",
         R"({"reason": "spam", "hidden": true})", 400},
        {"a report that is not JSON", "POST", "/v1/stages/{published}/reports", "other", "reason=spam", 400},
        {"the author reports their own stage", "POST", "/v1/stages/{published}/reports", "author",
         R"({"reason": "broken"})", 403},
        {"another user reports a draft", "POST", "/v1/stages/{draft}/reports", "other",
         R"({"reason": "spam"})", 404},
        {"a report of no stage", "POST", "/v1/stages/x%27%20OR%201%3D1/reports", "other",
         R"({"reason": "spam"})", 404},
        {"a stage hidden by its own author", "PUT", "/v1/stages/{draft}", "author",
         R"({"hidden": true, "StageInfoList": []})", 400},
        {"a hiding reason written at save", "POST", "/v1/stages", "other",
         R"({"hiddenReason": "none", "StageInfoList": []})", 400},
        {"another user asks for a draft's solution", "GET", "/v1/stages/{draft}/solution", "other", "", 404},
        {"the author asks for a draft's solution", "GET", "/v1/stages/{draft}/solution", "author", "", 404},
        {"SQL in a sign-up name is just a name", "POST", "/v1/users", "none",
         json{{"userName", "x' OR '1'='1"}, {"password", sql}}.dump(), 201},
    };
    // Puts the real IDs in place of the placeholders, which are known only after the stages have
    // been made. It works on a copy, so the table stays as written.
    auto fill = [&](std::string text) {
        for (const auto& [key, value] :
             {std::pair{"{draft}", draft}, {"{published}", published}, {"{authorId}", authorId}}) {
            // Searches again from the start after each replacement, so repeated placeholders are
            // handled too. The loop ends because the IDs put in do not contain the placeholder.
            for (size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, std::string(key).size(), value);
        }
        return text;
    };
    // The full answers are kept as text, so a change in any field shown, counts and update date
    // included, is seen when they are compared after the table.
    const std::string before = SendText("GET", "/v1/stages/" + published).text;
    const std::string draftBefore = SendText("GET", "/v1/stages/" + draft, "", author).text;
    for (const Hostile& h : table) {
        const std::string who = h.who;
        // The forged token has the length of a real one and is unknown to the store, while the
        // malformed one carries a quote. The entry none ends as an empty string, so no header is
        // sent.
        const std::string token = who == "author"      ? author
                                  : who == "other"     ? other
                                  : who == "forged"    ? std::string(64, 'a')
                                  : who == "malformed" ? "abc'; --"
                                  : who == "expired"   ? expired
                                  : who == "loggedout" ? loggedOut
                                                       : "";
        const Reply reply = SendText(h.method, fill(h.path), fill(h.body), token);
        EXPECT_EQ(reply.status, h.status) << h.what << ": " << reply.text;
        // Refusals repeat their status as code in the JSON body. This includes the oversized body,
        // which httplib refuses itself and the server's error handler then answers. The value 0
        // stands in when the key is absent.
        if (h.status >= 400) {
            EXPECT_EQ(reply.body.value("code", 0), h.status) << h.what << ": " << reply.text;
        }
    }
    EXPECT_EQ(SendText("GET", "/v1/stages/" + published).text, before);
    EXPECT_EQ(SendText("GET", "/v1/stages/" + draft, "", author).text, draftBefore);
    // Still exactly the one favourite added before the table; neither the direct write of the list
    // nor the refused plays changed it.
    EXPECT_EQ(SendText("GET", "/v1/users/me", "", other).body["FavoriteStageIDList"],
              json::array({published}));
    // Read from the store directly, since the refused reports must leave no row behind and not
    // merely answer with an error.
    EXPECT_TRUE(store::Store::Open(database_->url(), 1)->ReportedStages().empty());
    // None of the other player's attempts made a stage, and the author has the two it made.
    EXPECT_EQ(SendText("GET", "/v1/stages?query=mine", "", other).body["results"], json::array());
    // Counted before the SQL-titled stage below is saved, which would make it three.
    EXPECT_EQ(SendText("GET", "/v1/stages?query=mine", "", author).body["results"].size(), 2u);

    // SQL-looking text is stored and returned as text, and finds nothing as a search.
    Reply sqlTitle =
        Send("POST", "/v1/stages", json{{"title", sql}, {"StageInfoList", json::array()}}, author);
    EXPECT_EQ(sqlTitle.body["title"], sql);
    // The first search decodes to ' OR 1=1 -- and would match each stage if it were pasted into a
    // query. The last one is an ordinary ID, but of another user's draft, so it must come back
    // empty as well.
    for (const std::string& query : std::vector<std::string>{
             "query=name&shareName=%27%20OR%201%3D1%20--", "query=id&stageId=1%27%20OR%20%271%27%3D%271",
             "query=favorites&ids=a%27%2Cb", "query=favorites&ids=" + draft}) {
        Reply found = SendText("GET", "/v1/stages?" + query, "", other);
        EXPECT_EQ(found.status, 200) << query;
        EXPECT_EQ(found.body["results"], json::array()) << query;
    }
    // Logging in works only if the odd name and password from the last row of the table were
    // stored exactly as sent.
    EXPECT_EQ(Send("POST", "/v1/login", json{{"userName", "x' OR '1'='1"}, {"password", sql}}).status, 200);
}

TEST_P(ServerTest, ListQueriesSelectAndOrderAsTheBrowserAsks) {
    StartServer();
    const auto [author, authorId] = SignUp("author03");
    const auto [player, playerId] = SignUp("player03");
    auto store = store::Store::Open(database_->url(), 1);
    // Milliseconds in November 2023, so the seeded stages are older than the drafts the server
    // itself dates later in this test.
    int64_t clock = 1'700'000'000'000;
    // Writes a finished published record straight to the store, since counts and upload days like
    // these cannot be set through the API.
    auto seed = [&, authorId = authorId](int64_t played, int64_t completed, int64_t favorite, int64_t day,
                                         std::string shareName) {
        store::Stage s;
        s.objectId = store::NewObjectId();
        s.userObjectId = authorId;
        s.shareName = std::move(shareName);
        s.title = "seeded";
        s.isReleased = true;
        s.countPlayed = played;
        s.countCompleted = completed;
        s.countFavorite = favorite;
        // With no plays there is nothing to divide by, so the rate is left unset.
        if (played)
            s.percentCompleted =
                static_cast<double>(static_cast<float>(completed) / static_cast<float>(played));
        // One play each: the band's rate over players is the rate over plays.
        s.players = played;
        s.clearers = completed;
        s.dayUploaded = day;
        // Each stage is one millisecond newer than the one before, which gives the newest-first
        // lists a single right order.
        s.createMs = s.updateMs = ++clock;
        store->SeedStageForTests(s);
        return s.objectId;
    };
    // Four stages with clear rates of 0.1, 0.7, 0.5 and 1.0. Their days sit around the window
    // edges for day 400, and one share name is longer by a letter to catch prefix matches.
    const std::string day393 = seed(90, 9, 5, 393, "Maker");
    const std::string rate07 = seed(10, 7, 1, 394, "Maker");
    const std::string rate05 = seed(20, 10, 9, 400, "Makers");
    const std::string old = seed(1, 1, 0, 10, "Maker");
    auto ids = [&](const std::string& query) {
        Reply r = SendText("GET", "/v1/stages?" + query, "", player);
        EXPECT_EQ(r.status, 200) << query << ": " << r.text;
        std::vector<std::string> found;
        for (const json& stage : r.body["results"]) found.push_back(stage["objectId"]);
        return found;
    };
    using Ids = std::vector<std::string>;
    // The window is seven days, 394 to 400: the stage of day 394 is in and that of day 393 is out.
    // The order is by plays, 20 before 10.
    EXPECT_EQ(ids("query=rank&rankType=1&measure=plays&today=400"), (Ids{rate05, rate07}));
    EXPECT_EQ(ids("query=rank&rankType=0&today=400"), (Ids{rate05}));
    // The wider window takes in day 393 but not day 10. No measure is sent, and the order follows
    // plays: 90, 20, 10.
    EXPECT_EQ(ids("query=rank&rankType=2&today=400"), (Ids{day393, rate05, rate07}));
    // Type 3 has no window, so the stage of day 10 appears too. By favourites the order is 9, 5,
    // 1, 0.
    EXPECT_EQ(ids("query=rank&rankType=3&measure=favorites"), (Ids{rate05, day393, rate07, old}));
    // The stage rated 0.7 is found in band 1 and again in band 0 below, so neighbouring bands
    // overlap; the one rated 0.5 is in band 1 only.
    EXPECT_EQ(ids("query=band&rankType=3&band=1"), (Ids{rate05, rate07}));
    // The old stage cleared by its one player is rated by nobody yet.
    EXPECT_EQ(ids("query=band&rankType=3&band=0"), (Ids{rate07}));
    EXPECT_EQ(ids("query=band&rankType=3&band=4"), (Ids{day393}));
    // The share name must match in full: Makers is not found by Maker, and Make finds nothing.
    EXPECT_EQ(ids("query=name&shareName=Maker"), (Ids{old, rate07, day393}));
    EXPECT_EQ(ids("query=name&shareName=Make"), Ids{});
    // Newest goes by creation time and not by upload day, so the stage of day 10, seeded last,
    // comes first.
    EXPECT_EQ(ids("query=new"), (Ids{old, rate05, rate07, day393}));
    EXPECT_EQ(ids("query=id&stageId=" + rate05), Ids{rate05});
    EXPECT_EQ(ids("query=favorites&ids="), Ids{});
    // The answer is ordered newest first, whatever the order of the IDs in the request.
    EXPECT_EQ(ids("query=favorites&ids=" + day393 + "," + old), (Ids{old, day393}));

    // A record from before budgets were stored reads without one; the game takes it as 10.
    Reply oldRecord = SendText("GET", "/v1/stages/" + old);
    EXPECT_FALSE(oldRecord.body.contains("possibleCut"));

    std::vector<std::string> mine;
    // With the four seeded stages the author now has 85, more than the 80 that one answer carries.
    for (int i = 0; i < 81; ++i) mine.push_back(Draft(author, "own " + std::to_string(i))["objectId"]);
    Reply own = SendText("GET", "/v1/stages?query=mine", "", author);
    ASSERT_EQ(own.body["results"].size(), 80u);
    // The seeded stages are the author's too, and oldest of all.
    EXPECT_EQ(own.body["results"][0]["objectId"], day393);
    // The list runs oldest first: places 0 to 3 are the seeded stages and place 4 is mine[0], so
    // place 79 is mine[75].
    EXPECT_EQ(own.body["results"][79]["objectId"], mine[75]);
    // The author's drafts show in the author's favourites query, nobody else's.
    EXPECT_EQ(ids("query=favorites&ids=" + mine[0]), Ids{});
    EXPECT_EQ(SendText("GET", "/v1/stages?query=favorites&ids=" + mine[0], "", author).body["results"].size(),
              1u);
}

TEST_P(ServerTest, TheBandRateCountsPlayersAndWaitsForTheFifth) {
    StartServer();
    const auto [author, authorId] = SignUp("author05");
    const std::string id = Published(author)["objectId"];
    // Asks the server afresh each time. No wait is needed although lists are kept in memory,
    // because plays made through this same server show at once.
    auto inBand0 = [&] {
        Reply r = SendText("GET", "/v1/stages?query=band&rankType=3&band=0");
        return r.body["results"].size() == 1 && r.body["results"][0]["objectId"] == id;
    };
    for (int i = 0; i < 5; ++i) {
        // Checked before each new player joins, so it covers zero to four players; the fifth is
        // added in the last round.
        EXPECT_FALSE(inBand0()) << i << " players";
        const std::string player = SignUp("rater0" + std::to_string(i)).first;
        // A failed try before the clear: the plays' rate halves, the players' rate does not move.
        ASSERT_EQ(Send("POST", "/v1/stages/" + id + "/plays", json{{"completed", false}}, player).status,
                  200);
        ASSERT_EQ(Send("POST", "/v1/stages/" + id + "/plays", json{{"completed", true}}, player).status, 200);
    }
    EXPECT_TRUE(inBand0());
    Reply record = SendText("GET", "/v1/stages/" + id);
    EXPECT_EQ(record.body["players"], 5);
    EXPECT_EQ(record.body["clearers"], 5);
    // Ten plays with five clears give 0.5, which alone would keep the stage out of band 0. It is
    // there because all five players have cleared it.
    EXPECT_EQ(record.body["percent_Completed"], 0.5);
}

TEST_P(ServerTest, AReportedStageHiddenByAModeratorIsItsAuthorsAloneUntilRestored) {
    // The moderator works on the database, beside the server: the lists it keeps show that within
    // their age.
    listCacheAge_ = std::chrono::milliseconds(100);
    StartServer();
    const auto [author, authorId] = SignUp("author06");
    const auto [player, playerId] = SignUp("player06");
    const std::string id = Published(author, "Rude")["objectId"];
    const std::string path = "/v1/stages/" + id;
    // The favourite matters later: the favourites query in lists names no IDs and so depends on
    // the list kept for this player.
    ASSERT_EQ(Send("POST", path + "/plays", json{{"completed", true}, {"favorite", "add"}}, player).status,
              200);
    Reply reported = Send("POST", path + "/reports", json{{"reason", "offensive"}}, player);
    EXPECT_EQ(reported.status, 200);
    EXPECT_EQ(reported.body, (json{{"reported", true}}));
    // A second report from the same player answers the same and changes nothing.
    EXPECT_EQ(Send("POST", path + "/reports", json{{"reason", "spam"}}, player).status, 200);
    // A second connection to the same database plays the moderator, so the server is not told of
    // what it changes.
    auto store = store::Store::Open(database_->url(), 1);
    ASSERT_EQ(store->ReportedStages().size(), 1u);
    // One report under the first reason: the later one, for spam, neither added to the count nor
    // replaced the reason.
    EXPECT_EQ(store->ReportedStages()[0].reports,
              (std::vector<std::pair<std::string, int64_t>>{{"offensive", 1}}));

    const std::vector<std::string> lists = {
        "query=rank&rankType=3&measure=plays", "query=rank&rankType=0",  "query=new",
        "query=name&shareName=No%20Name",      "query=id&stageId=" + id, "query=favorites"};
    // Gives the stage as this query shows it to the holder of the token, or a null value when it
    // is not in the results; the checks below tell the two apart by type.
    auto listed = [&](const std::string& query, const std::string& token) {
        Reply r = SendText("GET", "/v1/stages?" + query, "", token);
        EXPECT_EQ(r.status, 200) << query;
        for (const json& stage : r.body["results"])
            if (stage["objectId"] == id) return stage;
        return json();
    };
    for (const std::string& query : lists) {
        EXPECT_TRUE(listed(query, player).is_object()) << query;
        EXPECT_FALSE(listed(query, player).contains("hidden")) << query;
    }

    ASSERT_EQ(store->HideStage(id, "insults in the title", 1'700'000'000'000),
              store::ModerationOutcome::Done);
    // Answers kept from before the hiding may be served until they reach their age, so the test
    // waits 100 ms plus a margin of 50.
    std::this_thread::sleep_for(listCacheAge_ + std::chrono::milliseconds(50));
    for (const std::string& query : lists) EXPECT_TRUE(listed(query, player).is_null()) << query;
    // Rankings leave a hidden stage out even for its author, who finds it only among their own
    // stages or by its ID.
    EXPECT_TRUE(listed("query=rank&rankType=3", author).is_null());
    EXPECT_EQ(SendText("GET", path, "", player).status, 404);
    EXPECT_EQ(SendText("GET", path).status, 404);
    EXPECT_EQ(SendText("GET", path + "/solution", "", player).status, 404);
    EXPECT_EQ(Send("POST", path + "/plays", json{{"completed", true}}, player).status, 404);
    // A new account reports here, since the first player has reported already and a repeat is
    // answered differently from a first report.
    EXPECT_EQ(Send("POST", path + "/reports", json{{"reason", "spam"}}, SignUp("late0006").first).status,
              404);
    // The author still finds it, and is told why it is hidden.
    for (const std::string& query : {std::string("query=mine"), "query=id&stageId=" + id}) {
        const json own = listed(query, author);
        EXPECT_EQ(own.value("hidden", false), true) << query;
        EXPECT_EQ(own.value("hiddenReason", ""), "insults in the title") << query;
    }
    EXPECT_EQ(SendText("GET", path, "", author).body.value("hiddenReason", ""), "insults in the title");
    EXPECT_EQ(SendText("GET", path + "/solution", "", author).status, 200);

    ASSERT_EQ(store->RestoreStage(id), store::ModerationOutcome::Done);
    std::this_thread::sleep_for(listCacheAge_ + std::chrono::milliseconds(50));
    std::this_thread::sleep_for(listCacheAge_ + std::chrono::milliseconds(50));
    // The favourites query is among these, so the player's favourite has outlasted the hiding and
    // needs no adding again.
    for (const std::string& query : lists) {
        EXPECT_TRUE(listed(query, player).is_object()) << query;
        EXPECT_FALSE(listed(query, player).contains("hiddenReason")) << query;
    }
    EXPECT_EQ(Send("POST", path + "/plays", json{{"completed", true}}, player).status, 200);
}

TEST_P(ServerTest, ThePublishedSolutionIsServedForHints) {
    StartServer();
    const auto [author, authorId] = SignUp("author07");
    const std::string id = Published(author)["objectId"];
    // Sent without a token: the solution of a published stage can be read without a session.
    Reply solution = SendText("GET", "/v1/stages/" + id + "/solution");
    EXPECT_EQ(solution.status, 200);
    // Compares the whole body, so a further field in the answer would fail the test.
    EXPECT_EQ(solution.body, (json{{"objectId", id}, {"solution", kOneCut}}));
    EXPECT_EQ(SendText("GET", "/v1/stages/NoSuchStage00000/solution").status, 404);
    // An unknown parameter is refused here as well, not ignored.
    EXPECT_EQ(SendText("GET", "/v1/stages/" + id + "/solution?full=1").status, 400);
}

TEST_P(ServerTest, SignUpsAndLogInsAreRateLimitedPerName) {
    // A burst of 3 attempts per name. The sign-up takes the first and two wrong passwords the
    // others, so the third log-in finds none left.
    StartServer(nullptr, 3);
    SignUp("limited1");
    const json wrong = {{"userName", "limited1"}, {"password", "wrong"}};
    EXPECT_EQ(Send("POST", "/v1/login", wrong).status, 401);
    EXPECT_EQ(Send("POST", "/v1/login", wrong).status, 401);
    Reply limited = Send("POST", "/v1/login", wrong);
    EXPECT_EQ(limited.status, 429);
    // The refusal tells the client how long to wait; only the presence of the header is checked,
    // as its value depends on timing.
    EXPECT_FALSE(limited.retryAfter.empty());
    // Other names are not held up by it.
    EXPECT_EQ(Send("POST", "/v1/login", json{{"userName", "limited2"}, {"password", "x"}}).status, 401);
}

TEST_P(ServerTest, ReleasesBeyondTheReplayQueueAreTurnedAwayAndStopWaitsForThoseInFlight) {
    auto gate = std::make_shared<GateVerifier>();
    StartServer(gate);
    const auto [author, authorId] = SignUp("author04");
    const json release = {{"StageInfoList", kLayout}, {"solution", kOneCut}};
    // One replays, one waits in the queue, the third finds it full.
    auto first =
        std::async(std::launch::async, [&] { return Send("POST", "/v1/releases", release, author); });
    // Makes sure the only worker is busy with the first release before the second is sent, so the
    // second has to wait in the queue.
    gate->WaitFor(1);
    auto second =
        std::async(std::launch::async, [&] { return Send("POST", "/v1/releases", release, author); });
    // A queued release does not reach the verifier, so there is no signal to wait for; the pause
    // gives it time to take the one queue place.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Send("POST", "/v1/releases", release, author).status, 503);
    // Runs on a thread of its own because Stop waits for the requests in flight, and those wait
    // for the gate, which this thread still has to open.
    auto stopped = std::async(std::launch::async, [&] { server_->Stop(); });
    // Gives Stop time to begin while both releases are held, so that opening the gate tests
    // finishing during a stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gate->Open();
    stopped.get();
    // Both the release being replayed and the one still queued get their full answer although the
    // server was stopping.
    EXPECT_EQ(first.get().status, 201);
    EXPECT_EQ(second.get().status, 201);
}

// The last argument uses the parameter as the test name's suffix, so a failure shows sqlite or
// postgresql instead of a number.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace backend
