/*
 * Runs HTTP requests on worker threads and hands the answers back on the thread that polls. Send
 * files the callback in pending and the request in queue under one id; a worker takes the request,
 * performs it without the lock and puts the response in arrived; Poll matches the two and runs the
 * callbacks. One mutex guards these containers. A callback runs at most once because its pending
 * entry is removed in the same step that decides its fate.
 */
#include "backend/client/client.hpp"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

using Clock = std::chrono::steady_clock;

// Owned jointly by the client and its workers. The options are filled in before the first worker
// starts and only read after that, so they need no lock.
struct Client::Shared {
    struct Job {
        RequestId id;
        Request request;
    };
    // The half of a request that stays behind for Poll. The deadline is set when the request is
    // sent, so time spent waiting in the queue counts; limit is kept for the error text.
    struct Pending {
        Callback callback;
        Clock::time_point deadline;
        std::string lane;
        std::chrono::milliseconds limit;
    };

    Options options;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::map<RequestId, Pending> pending;
    std::vector<Response> arrived;
    // Holds one entry per lane name for the client's whole life.
    std::map<std::string, RequestId> newestOfLane;
    std::vector<httplib::Client*> connections;  // the workers' own, so a stop can cut them short
    std::vector<std::thread> workers;
    DropListener dropListener;
    RequestId lastId = 0;
    bool stopping = false;

    void Work();
    Response Perform(httplib::Client& http, RequestId id, const Request& request) const;
};

namespace {

httplib::Headers HeadersFor(const Request& request) {
    httplib::Headers headers{{"Accept", "application/json"}};
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    return headers;
}

// A JSON string of any text: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        // As a signed char, a UTF-8 byte of 0x80 or more would be negative and be escaped as a
        // control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

// Encoding turns a slash into %2F, so an id cannot add a path segment of its own.
std::string StagePath(const std::string& stageId) {
    return "/v1/stages/" + EncodeQueryValue(stageId);
}

// The deadline that Poll keeps is what the caller hears of; the socket waits a little longer so
// the two never race, and gives up soon after, so no worker hangs on a silent server.
void SetLimits(httplib::Client& http, std::chrono::milliseconds timeout) {
    // With 8000 ms the sum is 8,500,000 microseconds, passed on as 8 seconds and 500,000
    // microseconds. Connecting, reading and writing each get this limit separately.
    auto limit =
        std::chrono::duration_cast<std::chrono::microseconds>(timeout) + std::chrono::milliseconds(500);
    long secondsPart = static_cast<long>(limit.count() / 1000000);
    long microsPart = static_cast<long>(limit.count() % 1000000);
    http.set_connection_timeout(secondsPart, microsPart);
    http.set_read_timeout(secondsPart, microsPart);
    http.set_write_timeout(secondsPart, microsPart);
}

}  // namespace

Response Client::Shared::Perform(httplib::Client& http, RequestId id, const Request& request) const {
    Response response;
    response.id = id;
    httplib::Headers headers = HeadersFor(request);
    const char* type = "application/json";
    httplib::Result result{nullptr, httplib::Error::Unknown};
    if (request.method == "GET") {
        result = http.Get(request.path, headers);
    } else if (request.method == "POST") {
        result = http.Post(request.path, headers, request.body, type);
    } else if (request.method == "PUT") {
        result = http.Put(request.path, headers, request.body, type);
    } else if (request.method == "DELETE") {
        result = request.body.empty() ? http.Delete(request.path, headers)
                                      : http.Delete(request.path, headers, request.body, type);
    } else {
        // Comes back as a response with status 0, so the caller hears of it in Poll just like a
        // failed connection.
        response.error = "unknown method " + request.method;
        return response;
    }
    // False only when no HTTP answer was received; a 404 or 500 is a result and goes on with its
    // status and body.
    if (!result) {
        response.error = httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = std::move(result->body);
    return response;
}

void Client::Shared::Work() {
    httplib::Client http(options.baseUrl);
    SetLimits(http, options.timeout);
    http.set_keep_alive(true);
    {
        std::lock_guard lock(mutex);
        // A worker that registers after the destructor has gone through this list is not stopped
        // by it, but finds stopping set below and leaves before taking a job.
        connections.push_back(&http);
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Tested before the queue is touched, so a stop abandons waiting jobs. The wait's
            // condition also covers a notification sent before this worker began to wait.
            if (stopping) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // The connection serves many jobs, so a job's own limit is set just for it and the
        // client's is restored afterwards.
        if (job.request.timeout.count() > 0) SetLimits(http, job.request.timeout);
        // The lock is not held here; otherwise Send and Poll would block for as long as the server
        // takes.
        Response response = Perform(http, job.id, job.request);
        if (job.request.timeout.count() > 0) SetLimits(http, options.timeout);
        std::lock_guard lock(mutex);
        arrived.push_back(std::move(response));
    }
    std::lock_guard lock(mutex);
    // The list points at this function's local client, so the pointer must be gone before that
    // client is destroyed.
    connections.erase(std::find(connections.begin(), connections.end(), &http));
}

Client::Client(Options options) : shared_(std::make_shared<Shared>()) {
    shared_->options = std::move(options);
    // Zero or fewer workers would leave every request unanswered until its deadline, so there is
    // at least one.
    int workers = std::max(1, shared_->options.workers);
    for (int i = 0; i < workers; ++i) shared_->workers.emplace_back([shared = shared_] { shared->Work(); });
}

// The flag is set under the lock so that a worker about to sleep cannot miss it, and the open
// connections are stopped to break off their requests. The joins come after the lock is released,
// because a finishing worker needs it to store its response and unregister.
Client::~Client() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->queue.clear();
        for (httplib::Client* connection : shared_->connections) connection->stop();
    }
    shared_->wake.notify_all();
    for (std::thread& worker : shared_->workers) worker.join();
}

RequestId Client::Send(Request request, Callback callback) {
    RequestId id;
    {
        std::lock_guard lock(shared_->mutex);
        id = ++shared_->lastId;
        // The lane moves on as soon as a request is sent, so an older one is outdated even if the
        // newer one later fails.
        if (!request.lane.empty()) shared_->newestOfLane[request.lane] = id;
        auto limit = request.timeout.count() > 0 ? request.timeout : shared_->options.timeout;
        // Filed before the job is queued and under the same lock, so no response can arrive
        // without its entry. The lane is copied here because the next line moves the request away.
        shared_->pending[id] = {std::move(callback), Clock::now() + limit, request.lane, limit};
        shared_->queue.push_back({id, std::move(request)});
    }
    shared_->wake.notify_one();
    return id;
}

RequestId Client::ReportStage(const std::string& stageId, std::string_view reason, const std::string& token,
                              Callback callback) {
    Request request;
    request.method = "POST";
    request.path = StagePath(stageId) + "/reports";
    request.body = "{\"reason\":" + JsonString(reason) + "}";
    request.token = token;
    return Send(std::move(request), std::move(callback));
}

RequestId Client::FetchSolution(const std::string& stageId, const std::string& token, Callback callback) {
    Request request;
    request.path = StagePath(stageId) + "/solution";
    request.token = token;
    return Send(std::move(request), std::move(callback));
}

// Works in two halves: under the lock it decides the fate of each arrived or overdue request, then
// it releases the lock and calls out.
int Client::Poll() {
    struct Ready {
        Response response;
        Callback callback;
    };
    std::vector<Ready> ready;
    std::vector<std::pair<RequestId, std::string>> dropped;
    DropListener listener;
    {
        std::lock_guard lock(shared_->mutex);
        // With requests 1 and 3 in one lane, the newest is 3, so 1 is superseded. A request
        // without a lane never is.
        auto superseded = [&](const Shared::Pending& p, RequestId id) {
            return !p.lane.empty() && shared_->newestOfLane[p.lane] != id;
        };
        // Arrivals are handled before deadlines, so an answer already here is delivered even if
        // its time has run out since the last Poll.
        for (Response& response : shared_->arrived) {
            auto it = shared_->pending.find(response.id);
            if (it == shared_->pending.end()) {
                dropped.emplace_back(response.id, "it came after its time was up");
                continue;
            }
            if (superseded(it->second, response.id)) {
                dropped.emplace_back(response.id, "a newer request of lane " + it->second.lane + " was sent");
            } else {
                ready.push_back({std::move(response), std::move(it->second.callback)});
            }
            shared_->pending.erase(it);
        }
        shared_->arrived.clear();
        Clock::time_point now = Clock::now();
        for (auto it = shared_->pending.begin(); it != shared_->pending.end();) {
            // A deadline equal to now counts as reached. The job is not withdrawn from the queue
            // or its worker; a response it still brings finds no entry above and is dropped.
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            if (superseded(it->second, it->first)) {
                dropped.emplace_back(it->first, "its time was up and a newer request of lane " +
                                                    it->second.lane + " was sent");
            } else {
                Response timedOut;
                timedOut.id = it->first;
                timedOut.timedOut = true;
                timedOut.error = "no answer within " + std::to_string(it->second.limit.count()) + " ms";
                ready.push_back({std::move(timedOut), std::move(it->second.callback)});
            }
            it = shared_->pending.erase(it);
        }
        // Copied so it can be called without the lock, even if it sets another listener.
        listener = shared_->dropListener;
    }
    // Timeouts were added after the arrivals, so answers 2 and 5 with a timeout of 3 become 2, 3,
    // 5.
    std::sort(ready.begin(), ready.end(),
              [](const Ready& a, const Ready& b) { return a.response.id < b.response.id; });
    if (listener) {
        for (auto& [id, why] : dropped) listener(id, why);
    }
    // No lock is held, so a callback may call Send or Outstanding on this client without deadlock.
    for (Ready& r : ready) {
        if (r.callback) r.callback(r.response);
    }
    return static_cast<int>(ready.size());
}

void Client::SetDropListener(DropListener listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->dropListener = std::move(listener);
}

// An answer that has arrived but not been polled still counts; a request reported as timed out
// does not, even while a worker is busy with it.
int Client::Outstanding() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(shared_->pending.size());
}

const std::string& Client::baseUrl() const {
    return shared_->options.baseUrl;
}

std::string EncodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the table index in range: 0xE5 gives 14 and 5, written %E5. A space
    // becomes %20, not a plus sign.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace backend
