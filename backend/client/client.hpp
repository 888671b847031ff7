#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace backend {

// The reasons a player may give for reporting a stage, as the server spells them.
inline constexpr std::array<std::string_view, 5> kReportReasons = {"offensive", "broken", "spam", "stolen",
                                                                   "other"};

// Every request gets the next number of its client, starting at 1; 0 names none.
using RequestId = std::uint64_t;

struct Request {
    std::string method = "GET";  // GET, POST, PUT or DELETE
    std::string path;            // "/v1/stages?..." with the query already encoded
    std::string body;            // JSON text; sent only when not empty
    std::string token;           // the session token, sent as a bearer credential when not empty
    // Requests of one lane answer one question (which list the browser shows): once a newer request
    // of the lane has been sent, the answer to an older one is dropped rather than delivered.
    std::string lane;
    // How long this one may take when not the client's own time (a release the server replays).
    std::chrono::milliseconds timeout{0};
};

struct Response {
    RequestId id = 0;
    int status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    // Why no answer came: the connection failed, or the time was up.
    std::string error;
    bool timedOut = false;
    bool ok() const { return status >= 200 && status < 300; }
};

// An asynchronous HTTP client of the game's backend. Requests run on worker threads of the client's
// own; their callbacks run only inside Poll, on the thread that calls it, so the game handles every
// answer at one fixed point of its frame. A request whose time is up is reported as failed once;
// the answer that may still come for it is dropped.
class Client {
public:
    using Callback = std::function<void(const Response&)>;
    // Told of every answer that is not delivered: an older request of a lane, or one after its time.
    using DropListener = std::function<void(RequestId, const std::string& why)>;

    struct Options {
        std::string baseUrl;  // "http://127.0.0.1:8080"
        std::chrono::milliseconds timeout{8000};
        int workers = 2;
    };

    explicit Client(Options options);
    // Waits for the requests in flight, delivering none of them.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    RequestId Send(Request request, Callback callback);

    // The stage calls, sent as Send sends: the callback gets the server's answer in Poll.
    // Reports a published stage of somebody else (one of kReportReasons); 200 {"reported": true},
    // also for a second report of the same stage, which changes nothing.
    RequestId ReportStage(const std::string& stageId, std::string_view reason, const std::string& token,
                          Callback callback);
    // The solution a stage was proved with at its release, for hints: 200 {"objectId", "solution"};
    // 404 for a draft or a stage hidden from this player. The token may be empty.
    RequestId FetchSolution(const std::string& stageId, const std::string& token, Callback callback);
    // Runs the callbacks of the answers that arrived and of the requests whose time is up since the
    // last Poll, in the order the requests were sent (one worker answers in that order across
    // Polls too; several let a quick answer overtake a slow one). Returns how many ran.
    int Poll();
    void SetDropListener(DropListener listener);
    // Requests sent whose callback has not run yet (nor been dropped).
    int Outstanding() const;
    const std::string& baseUrl() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// The query component of a path, with every byte outside the unreserved set percent-encoded.
std::string EncodeQueryValue(const std::string& value);

}  // namespace backend
