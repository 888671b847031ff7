#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/server/stage_verifier.hpp"
#include "backend/server/validation.hpp"

namespace backend {

struct ServerOptions {
    // Loopback unless told otherwise; TLS belongs to a proxy in front.
    std::string host = "127.0.0.1";
    // 0: any free port (Server::port() tells which).
    int port = 0;
    // "postgresql://…", "sqlite:PATH" or a path to an SQLite file.
    std::string database;
    // HTTP worker threads; each keep-alive connection holds one while it is open.
    int threads = 32;
    // Replays the releases; without one every release is refused with 503.
    std::shared_ptr<StageVerifier> verifier;
    int verifyWorkers = 2;
    size_t verifyQueue = 16;
    // Frames a replay gets after its last release to come to a clear: 30 s of game time.
    int settleFrames = 30 * 60;
    double replayCpuSeconds = 10.0;
    // Shape indices with a template; by default any the layout format knows.
    server::KnownShape knownShape;
    // Sign-ups and log-ins: a burst, then this many a minute, per address and per user name.
    double addressBurst = 30;
    double addressPerMinute = 30;
    double nameBurst = 10;
    double namePerMinute = 10;
    // Sessions last this long after the log-in.
    int64_t sessionDays = 30;
    // How long a ranking, band or newest list may be answered from memory. This process's own plays
    // and releases show at once; another process's writes (a second server on the same
    // PostgreSQL, the moderate sub-command) show within this time. 0: always from the database.
    std::chrono::milliseconds listCacheAge{1000};
    // The day number releases are dated with and windows end on; the local date when empty.
    std::optional<int64_t> today;
    // One line per event worth a look (errors, refusals, releases); never a password or a token.
    std::function<void(std::string_view)> log;
};

// kerfwell-server in a process of its own or inside the game.
class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens (creating or migrating) the database and listens; false with the reason on failure.
    bool Start(std::string* error = nullptr);
    // The port listened on, once started.
    int port() const;
    std::string BaseUrl() const;
    // Stops accepting, lets the requests in flight finish, closes the store. Safe to call twice.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace backend
