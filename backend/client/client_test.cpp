#include "backend/client/client.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace backend {
namespace {

using namespace std::chrono_literals;

// A real HTTP server on loopback whose answers can be slowed down: /slow?ms=N answers after N ms
// with the value of "tag"; /echo answers with the body and the bearer credential it was sent.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/slow", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            res.set_content(req.get_param_value("tag"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization") + "|" + req.body, "text/plain");
        });
        server_.Get("/status", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.get_param_value("code"));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Designated initialisers that leave fields out trip -Wmissing-field-initializers; these read as well.
Request Get(std::string path, std::string lane = "") {
    Request r;
    r.path = std::move(path);
    r.lane = std::move(lane);
    return r;
}

Client::Options Options(const std::string& url, std::chrono::milliseconds timeout = 8000ms, int workers = 2) {
    Client::Options o;
    o.baseUrl = url;
    o.timeout = timeout;
    o.workers = workers;
    return o;
}

// Polls the way the game's frame does until nothing is outstanding, or gives up after a while.
void PollUntilSettled(Client& client, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (client.Outstanding() > 0 && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    client.Poll();
}

TEST(ClientTest, CallbacksRunOnlyInsidePollOnThePollingThread) {
    LoopbackServer server;
    Client client(Options(server.url()));
    std::vector<std::thread::id> callers;
    std::vector<std::string> bodies;
    client.Send(Request{"POST", "/echo", "{\"a\":1}", "tok", ""}, [&](const Response& r) {
        callers.push_back(std::this_thread::get_id());
        bodies.push_back(r.body);
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(bodies.empty()) << "an answer ran before Poll";
    PollUntilSettled(client);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], "Bearer tok|{\"a\":1}");
    EXPECT_EQ(callers[0], std::this_thread::get_id());
}

TEST(ClientTest, AnswersAreDeliveredInTheOrderTheRequestsWereSentWithinAPoll) {
    LoopbackServer server;
    Client client(Options(server.url(), 8000ms, 3));
    std::vector<std::string> order;
    // The first is the slowest, so the answers arrive last-first; they wait for one Poll together.
    for (auto [tag, ms] : {std::pair{"a", 300}, {"b", 150}, {"c", 0}}) {
        client.Send(Get("/slow?ms=" + std::to_string(ms) + "&tag=" + tag),
                    [&order](const Response& r) { order.push_back(r.body); });
    }
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(client.Poll(), 3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ClientTest, RequestsAreNumberedFromOneInTheOrderSent) {
    LoopbackServer server;
    Client client(Options(server.url(), 8000ms, 1));
    std::vector<RequestId> delivered;
    RequestId first =
        client.Send(Get("/slow?ms=0&tag=x"), [&](const Response& r) { delivered.push_back(r.id); });
    RequestId second =
        client.Send(Get("/slow?ms=0&tag=y"), [&](const Response& r) { delivered.push_back(r.id); });
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    PollUntilSettled(client);
    EXPECT_EQ(delivered, (std::vector<RequestId>{1, 2}));
}

TEST(ClientTest, AnOlderAnswerOfALaneIsDroppedOnceANewerRequestWasSent) {
    LoopbackServer server;
    Client client(Options(server.url(), 8000ms, 2));
    std::vector<std::string> shown;
    std::vector<RequestId> dropped;
    client.SetDropListener([&](RequestId id, const std::string&) { dropped.push_back(id); });
    // The older list answers after the newer one: only the newer may fill the screen.
    RequestId older = client.Send(Get("/slow?ms=300&tag=ranking", "list"),
                                  [&](const Response& r) { shown.push_back(r.body); });
    client.Send(Get("/slow?ms=0&tag=newest", "list"), [&](const Response& r) { shown.push_back(r.body); });
    // Another lane, and no lane at all, are not affected.
    client.Send(Get("/slow?ms=0&tag=other", "account"), [&](const Response& r) { shown.push_back(r.body); });
    client.Send(Get("/slow?ms=0&tag=free"), [&](const Response& r) { shown.push_back(r.body); });
    PollUntilSettled(client);
    EXPECT_EQ(shown, (std::vector<std::string>{"newest", "other", "free"}));
    EXPECT_EQ(dropped, (std::vector<RequestId>{older}));
}

TEST(ClientTest, ATimeoutFailsOnceAndTheLateSuccessIsIgnored) {
    LoopbackServer server;
    Client client(Options(server.url(), 200ms, 1));
    std::vector<Response> answers;
    std::vector<RequestId> dropped;
    client.SetDropListener([&](RequestId id, const std::string&) { dropped.push_back(id); });
    RequestId slow =
        client.Send(Get("/slow?ms=600&tag=late"), [&](const Response& r) { answers.push_back(r); });
    auto end = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].timedOut);
    EXPECT_FALSE(answers[0].ok());
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_EQ(client.Outstanding(), 0);
    // The server's success came at 600 ms, after the failure was told: it is dropped, not delivered.
    EXPECT_EQ(dropped, (std::vector<RequestId>{slow}));
}

TEST(ClientTest, ALateAnswerAfterTheTimeoutNeverRunsTheCallbackTwice) {
    LoopbackServer server;
    // The worker's own reads wait longer than the client's deadline when the queue held it up:
    // the second request is sent while the first blocks the only worker.
    Client client(Options(server.url(), 300ms, 1));
    int calls = 0;
    bool timedOut = false;
    std::vector<RequestId> dropped;
    client.SetDropListener([&](RequestId id, const std::string&) { dropped.push_back(id); });
    client.Send(Get("/slow?ms=200&tag=first"), [](const Response&) {});
    RequestId second = client.Send(Get("/slow?ms=200&tag=second"), [&](const Response& r) {
        ++calls;
        timedOut = r.timedOut;
    });
    auto end = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(dropped, (std::vector<RequestId>{second}));
}

TEST(ClientTest, ARequestMayBeGivenLongerThanTheClientsTime) {
    LoopbackServer server;
    Client client(Options(server.url(), 200ms, 1));
    Request slow = Get("/slow?ms=500&tag=replayed");
    slow.timeout = 2000ms;
    std::vector<Response> answers;
    client.Send(slow, [&](const Response& r) { answers.push_back(r); });
    // The next one has the client's own time again, on the same worker.
    client.Send(Get("/slow?ms=500&tag=late"), [&](const Response& r) { answers.push_back(r); });
    PollUntilSettled(client);
    // The second's time ran out while it waited behind the first, so it is told first.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].timedOut);
    EXPECT_EQ(answers[0].id, 2u);
    EXPECT_TRUE(answers[1].ok());
    EXPECT_EQ(answers[1].body, "replayed");
}

TEST(ClientTest, AServerThatIsDownIsAFailureWithAReason) {
    int port;
    {
        LoopbackServer gone;
        port = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
    }
    Client client(Options("http://127.0.0.1:" + std::to_string(port), 2000ms));
    std::vector<Response> answers;
    client.Send(Get("/health"), [&](const Response& r) { answers.push_back(r); });
    PollUntilSettled(client);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_FALSE(answers[0].timedOut);
    EXPECT_FALSE(answers[0].error.empty());
}

TEST(ClientTest, AnErrorStatusIsDeliveredAsAnAnswerThatIsNotOk) {
    LoopbackServer server;
    // One worker answers in the order sent, whichever Poll each answer falls into.
    Client client(Options(server.url(), 8000ms, 1));
    std::vector<int> statuses;
    for (int code : {200, 204, 401, 422, 500}) {
        client.Send(Get("/status?code=" + std::to_string(code)),
                    [&](const Response& r) { statuses.push_back(r.ok() ? r.status : -r.status); });
    }
    PollUntilSettled(client);
    EXPECT_EQ(statuses, (std::vector<int>{200, 204, -401, -422, -500}));
}

TEST(ClientTest, GoingAwayWithRequestsInFlightDeliversNothingAndDoesNotHang) {
    LoopbackServer server;
    int calls = 0;
    auto start = std::chrono::steady_clock::now();
    {
        Client client(Options(server.url(), 5000ms));
        for (int i = 0; i < 4; ++i) client.Send(Get("/slow?ms=400&tag=x"), [&](const Response&) { ++calls; });
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
}

TEST(ClientTest, QueryValuesAreEncodedSoTheyCannotChangeThePath) {
    EXPECT_EQ(EncodeQueryValue("abc-_.~09"), "abc-_.~09");
    EXPECT_EQ(EncodeQueryValue("a b&c=d/e?"), "a%20b%26c%3Dd%2Fe%3F");
    EXPECT_EQ(EncodeQueryValue("名"), "%E5%90%8D");
}

}  // namespace
}  // namespace backend
