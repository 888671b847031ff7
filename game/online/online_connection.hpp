#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/client/client.hpp"

namespace game {

// Where the game's backend is: the address of a remote server, or the embedded one that the
// program started on loopback. Set by the program before the first call; a run without it has
// no backend, and every call fails as a server that is down would.
struct OnlineSettings {
    std::string serverUrl;
    // Starts the embedded server when the online stages are first used with no address set, and
    // gives its address; empty when it could not start. Tried once a run.
    std::function<std::string()> startServer;
    // Shorter than the loading panel's wait, so the player hears of a failure before the panel
    // gives up on its own.
    std::chrono::milliseconds timeout{8000};
};

// The logged-in user as the backend last described it.
struct OnlineUser {
    std::string objectId;
    std::string userName;
    std::string shareName = "No Name";
    std::vector<std::string> favoriteStageIDList;
};

// An answer as the game's online code reads it: ok with its JSON, or failed with a reason for
// the log. A 401 says the session is not (or no longer) good.
struct OnlineAnswer {
    int status = 0;
    nlohmann::json json;
    std::string error;
    bool ok() const { return status >= 200 && status < 300 && error.empty(); }
};

// The game's one link to its backend: the client, the session and the cached current user, all
// of the current runtime. Answers are handed to the callbacks from the frame's single Poll.
class OnlineConnection {
public:
    using Callback = std::function<void(const OnlineAnswer&)>;

    static OnlineSettings& Settings();
    // The client of the current runtime, made on first use from Settings; null without a server.
    static backend::Client* Client();
    // Forgets the client (its requests in flight deliver nothing) and the session in memory.
    static void Reset();

    // Sends a request to the backend with the session's token when there is one. A request in
    // a lane drops the answer of an older request of the same lane.
    static backend::RequestId Send(const std::string& method, const std::string& path,
                                   const nlohmann::json* body, Callback callback,
                                   const std::string& lane = "",
                                   std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    // Starts one of the client's own calls with the session's token; its answer reaches callback
    // as Send's do, and without a server it fails the same way.
    using Start = std::function<backend::RequestId(backend::Client&, const std::string& token,
                                                   backend::Client::Callback deliver)>;
    static backend::RequestId Call(const Start& start, Callback callback);

    // The session: its token is kept sealed in the preferences store, so a later run starts
    // logged in as the backend's current user.
    static bool HasSession();
    static void SetSession(const std::string& token, const OnlineUser& user);
    static void ClearSession();
    static std::optional<OnlineUser>& CurrentUser();
    // The cached current user's name from an earlier run, empty when there is none.
    static std::string CachedUserName();
};

// Runs the answers of the backend once per frame, after Update and the frame's routines.
void PumpOnline();

}  // namespace game
