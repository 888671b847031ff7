#include "backend/server/server.hpp"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "backend/server/api.hpp"
#include "backend/store/store.hpp"

namespace backend {
namespace {

constexpr size_t kMaxBody = 64 * 1024;

}  // namespace

struct Server::State {
    ServerOptions options;
    std::unique_ptr<store::Store> store;
    std::unique_ptr<server::Api> api;
    httplib::Server http;
    std::thread listener;
    int port = 0;
    int listenSocket = -1;
    bool started = false;
};

Server::Server(ServerOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

Server::~Server() {
    Stop();
}

bool Server::Start(std::string* error) {
    State& s = *state_;
    if (s.started) return true;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (s.options.log) s.options.log(why);
        return false;
    };
    try {
        s.store = store::Store::Open(s.options.database, std::max(1, s.options.threads));
    } catch (const std::exception& e) {
        return fail(std::string("the database could not be opened: ") + e.what());
    }
    s.api = std::make_unique<server::Api>(s.options, *s.store);
    s.api->Route(s.http);
    const int threads = std::max(1, s.options.threads);
    s.http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.http.set_payload_max_length(kMaxBody);
    // Answers are small and leave at once; Nagle would hold each for the client's delayed ACK.
    s.http.set_tcp_nodelay(true);
    s.http.set_keep_alive_max_count(100000);
    s.http.set_keep_alive_timeout(5);
    s.http.set_read_timeout(10);
    s.http.set_write_timeout(10);
    // httplib's own refusals (no such route, a body too large) answer in our JSON too.
    s.http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* what = res.status == 404   ? "no such endpoint"
                           : res.status == 413 ? "the body is larger than 64 KB"
                           : res.status == 405 ? "that method is not allowed here"
                                               : "the request could not be read";
        res.set_content(
            std::string("{\"error\": \"") + what + "\", \"code\": " + std::to_string(res.status) + "}",
            "application/json");
    });
    // Only SO_REUSEADDR: httplib's default SO_REUSEPORT would let a second server take the same
    // port unnoticed. The socket is kept to widen its backlog below.
    s.http.set_socket_options([&s](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        s.listenSocket = sock;
    });
    if (s.options.port == 0)
        s.port = s.http.bind_to_any_port(s.options.host);
    else
        s.port = s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1;
    if (s.port <= 0) {
        s.api.reset();
        s.store.reset();
        return fail("cannot listen on " + s.options.host + ":" + std::to_string(s.options.port));
    }
    // httplib listens with a backlog of 5: a burst of new connections (every player opening the
    // browser at once) would overflow it and see their requests dropped.
    ::listen(s.listenSocket, SOMAXCONN);
    s.listener = std::thread([&s] { s.http.listen_after_bind(); });
    // A stop that came before the listening loop began would be missed, and the join would wait for
    // ever: say started only once the loop runs.
    for (int i = 0; i < 5000 && !s.http.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s.started = true;
    if (s.options.log) s.options.log("listening on " + BaseUrl() + " with " + s.store->kind());
    return true;
}

int Server::port() const {
    return state_->port;
}

std::string Server::BaseUrl() const {
    return "http://" + state_->options.host + ":" + std::to_string(state_->port);
}

void Server::Stop() {
    State& s = *state_;
    if (!s.started) return;
    s.started = false;
    // stop() closes the listening socket; listen_after_bind returns once the worker threads have
    // finished the requests they hold.
    s.http.stop();
    if (s.listener.joinable()) s.listener.join();
    s.api.reset();
    s.store.reset();
    if (s.options.log) s.options.log("stopped");
}

}  // namespace backend
