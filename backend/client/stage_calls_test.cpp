/*
 * Runs the real Client against a real Server on loopback and checks stage reports, fetched
 * solutions and the failure when the server has stopped. SetUp writes a released stage by author01
 * straight into an SQLite test database, starts the server over it and signs up player01, whose
 * session token the tests pass on. A client call returns a RequestId at once and its callback
 * files the answer under that ID, so a test must call Settle before it reads the answers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/client/client.hpp"
#include "backend/server/server.hpp"
#include "backend/store/store.hpp"
#include "backend/testing/test_database.hpp"

namespace backend {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The real server on loopback over a database holding one published stage of another author.
class StageCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The inner block closes this store handle before the server opens the same database.
            auto store = store::Store::Open(database_.url(), 1);
            const store::User author = *store->CreateUser("author01", "hash", 1);
            stage_ = store
                         ->CreateReleasedStage(author.objectId, {"Author", "Theirs", "[]", 2},
                                               {2, 400, kSolution}, 2)
                         .objectId;
        }
        ServerOptions options;
        options.database = database_.url();
        options.threads = 4;
        server_ = std::make_unique<Server>(options);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        Client::Options clientOptions;
        clientOptions.baseUrl = server_->BaseUrl();
        clientOptions.timeout = 5000ms;
        client_ = std::make_unique<Client>(clientOptions);
        Request signUp;
        signUp.method = "POST";
        signUp.path = "/v1/users";
        signUp.body = R"({"userName": "player01", "password": "pw-player01"})";
        client_->Send(signUp,
                      [&](const Response& r) { token_ = json::parse(r.body).value("sessionToken", ""); });
        // The sign-up callback fills token_, so the assertion below means something only after the
        // calls have settled.
        Settle();
        ASSERT_FALSE(token_.empty());
    }

    // Polls until no call is outstanding, but for 10 s at most, so a call that never ends shows up
    // as a missing answer and not as a hung test.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (client_->Outstanding() > 0 && std::chrono::steady_clock::now() < end) {
            client_->Poll();
            std::this_thread::sleep_for(2ms);
        }
        client_->Poll();
    }

    static constexpr const char* kSolution =
        R"([{"press":50,"release":65,"from":[-11,15.5],"to":[-8,20.5]}])";
    testing::TestDatabase database_{"sqlite"};
    std::unique_ptr<Server> server_;
    std::unique_ptr<Client> client_;
    std::string stage_;
    std::string token_;
};

TEST_F(StageCallsTest, AReportNeedsASessionAndAReasonFromTheList) {
    std::map<RequestId, Response> answers;
    auto keep = [&](const Response& r) { answers[r.id] = r; };
    const RequestId first = client_->ReportStage(stage_, kReportReasons[1], token_, keep);
    Settle();
    const RequestId again = client_->ReportStage(stage_, "spam", token_, keep);
    const RequestId odd = client_->ReportStage(stage_, "\"}, \"x\": \"", token_, keep);
    const RequestId anonymous = client_->ReportStage(stage_, "spam", "", keep);
    const RequestId unknown = client_->ReportStage("x/../../users", "spam", token_, keep);
    // IDs are handed out in sequence. The four calls since the first Settle are still outstanding
    // here because nothing has polled in between.
    EXPECT_EQ(again, first + 1);
    EXPECT_EQ(client_->Outstanding(), 4);
    Settle();
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[first].status, 200);
    EXPECT_EQ(json::parse(answers[first].body), (json{{"reported", true}}));
    EXPECT_EQ(answers[again].status, 200);
    // The reason reaches the server as text, whatever it holds.
    EXPECT_EQ(answers[odd].status, 400);
    EXPECT_EQ(answers[anonymous].status, 401);
    EXPECT_EQ(answers[unknown].status, 404);
    // A second report by the same player is answered 200 like the first but is not counted: of the
    // five calls only the first leaves a trace, one "broken".
    const auto reported = store::Store::Open(database_.url(), 1)->ReportedStages();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].reports, (std::vector<std::pair<std::string, int64_t>>{{"broken", 1}}));
}

TEST_F(StageCallsTest, TheSolutionComesAsStoredAtRelease) {
    std::map<RequestId, Response> answers;
    auto keep = [&](const Response& r) { answers[r.id] = r; };
    const RequestId anonymous = client_->FetchSolution(stage_, "", keep);
    const RequestId signedIn = client_->FetchSolution(stage_, token_, keep);
    const RequestId missing = client_->FetchSolution("NoSuchStage00000", "", keep);
    Settle();
    for (RequestId id : {anonymous, signedIn}) {
        ASSERT_EQ(answers[id].status, 200);
        // Both sides are compared as parsed JSON, so spacing and key order do not matter.
        EXPECT_EQ(json::parse(answers[id].body),
                  (json{{"objectId", stage_}, {"solution", json::parse(kSolution)}}));
    }
    EXPECT_EQ(answers[missing].status, 404);
}

TEST_F(StageCallsTest, AStageCallToAServerThatIsGoneFailsOnceWithAReason) {
    // Stopping the server before the call makes the connection itself fail. That is reported as
    // status 0 with an error text, through the same callback and exactly once.
    server_->Stop();
    int calls = 0;
    Response seen;
    client_->FetchSolution(stage_, "", [&](const Response& r) {
        ++calls;
        seen = r;
    });
    Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.status, 0);
    EXPECT_FALSE(seen.error.empty());
}

}  // namespace
}  // namespace backend
