/*
 * Keeps one backend client, one session token and one cached user, and turns backend responses
 * into OnlineAnswer values. Send builds a request and hands it to Call, which fetches the client
 * and the token and wraps the game's callback. Answers come later, when OnlinePump's AfterUpdate
 * runs PumpOnline; that system is added when a client is made or when a call finds no server. The
 * settings have to be filled in before the first Client call, because the client takes its address
 * and timeout from them when it is made.
 */
#include "game/online/online_connection.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/runtime_local.hpp"
#include "engine/core/runtime_system.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

struct ConnectionState {
    OnlineSettings settings;
    std::unique_ptr<backend::Client> client;
    std::string token;
    // Tells a token that was read and found empty from one not read yet, so a player without a
    // session costs one preference read and not one per call.
    bool tokenRead = false;
    std::optional<OnlineUser> user;
    // Failures made up when there is no server, waiting for the frame's delivery.
    std::vector<std::function<void()>> madeUp;
};

ConnectionState& State() {
    return engine::RuntimeLocal<ConnectionState>();
}

// The backend's answers reach the game here and nowhere else in the frame.
class OnlinePump : public engine::RuntimeSystem {
public:
    void AfterUpdate() override { PumpOnline(); }
};

const std::string& Token() {
    ConnectionState& state = State();
    if (!state.tokenRead) {
        state.token = engine::PlayerPrefs::GetProtectedString(pref_keys::kUserSession.key);
        state.tokenRead = true;
    }
    return state.token;
}

}  // namespace

OnlineSettings& OnlineConnection::Settings() {
    return State().settings;
}

backend::Client* OnlineConnection::Client() {
    ConnectionState& state = State();
    if (!state.client && state.settings.serverUrl.empty() && state.settings.startServer) {
        // Moved out and cleared before it runs, so a start that gives back an empty address is not
        // tried again; later calls then go straight to the null return.
        auto start = std::move(state.settings.startServer);
        state.settings.startServer = nullptr;
        state.settings.serverUrl = start();
    }
    if (!state.client && !state.settings.serverUrl.empty()) {
        backend::Client::Options options;
        options.baseUrl = state.settings.serverUrl;
        options.timeout = state.settings.timeout;
        state.client = std::make_unique<backend::Client>(options);
        state.client->SetDropListener([](backend::RequestId id, const std::string& why) {
            engine::Log::Info("backend answer " + std::to_string(id) + " dropped: " + why);
        });
        // Without this system no frame would call Poll, and requests would go out with no answer
        // ever delivered.
        engine::Runtime::Current().GetOrAddSystem<OnlinePump>();
    }
    return state.client.get();
}

// The settings and the stored session stay as they are: the next Token call reads the preferences
// again, and the next Client call builds a client from the address already in the settings.
void OnlineConnection::Reset() {
    ConnectionState& state = State();
    state.client.reset();
    state.token.clear();
    state.tokenRead = false;
    state.user.reset();
}

backend::RequestId OnlineConnection::Send(const std::string& method, const std::string& path,
                                          const nlohmann::json* body, Callback callback,
                                          const std::string& lane, std::chrono::milliseconds timeout) {
    // Capturing by reference works because Call runs this lambda before it returns.
    return Call(
        [&](backend::Client& client, const std::string& token, backend::Client::Callback deliver) {
            backend::Request request;
            request.method = method;
            request.path = path;
            // Dumped to text here, so the caller's JSON may go away as soon as Send returns.
            if (body) request.body = body->dump();
            request.token = token;
            request.lane = lane;
            request.timeout = timeout;
            return client.Send(std::move(request), std::move(deliver));
        },
        std::move(callback));
}

backend::RequestId OnlineConnection::Call(const Start& start, Callback callback) {
    backend::Client* client = Client();
    if (!client) {
        // As a server that is down would answer, at the same point of a later frame.
        engine::Log::Warning("no backend is configured");
        engine::Runtime::Current().GetOrAddSystem<OnlinePump>();
        State().user.reset();
        OnlineAnswer answer;
        answer.error = "no backend is configured";
        // Queued and not called directly, so the caller gets its 0 back before its callback runs,
        // just as with a real request.
        State().madeUp.push_back([callback, answer] { callback(answer); });
        return 0;
    }
    return start(*client, Token(), [callback = std::move(callback)](const backend::Response& response) {
        OnlineAnswer answer;
        answer.status = response.status;
        // Status 0 means that no HTTP answer came, so there is no body to parse.
        if (response.status == 0) {
            answer.error = response.error.empty() ? "no answer" : response.error;
        } else {
            // With exceptions turned off, bad text gives a discarded value, and so does an empty
            // body. The error set for it makes ok() false even when the status is 200.
            answer.json = nlohmann::json::parse(response.body, nullptr, false);
            if (answer.json.is_discarded()) {
                answer.json = nullptr;
                answer.error = "the answer is not JSON (status " + std::to_string(response.status) + ")";
            } else if (!answer.ok()) {
                // A server's own message is added when there is one: a 404 with {"error": "no such
                // stage"} reads "status 404: no such stage". Otherwise the status stands alone.
                const nlohmann::json* message = answer.json.is_object() && answer.json.contains("error")
                                                    ? &answer.json["error"]
                                                    : nullptr;
                answer.error = "status " + std::to_string(response.status) +
                               (message && message->is_string() ? ": " + message->get<std::string>() : "");
            }
        }
        callback(answer);
    });
}

bool OnlineConnection::HasSession() {
    return !Token().empty();
}

void OnlineConnection::SetSession(const std::string& token, const OnlineUser& user) {
    ConnectionState& state = State();
    // Marks the token as read first, so a later Token call keeps the value set below and does not
    // load the stored one over it.
    Token();
    state.token = token;
    state.user = user;
    engine::PlayerPrefs::SetProtectedString(pref_keys::kUserSession.key, token);
    engine::PlayerPrefs::SetString(pref_keys::kUserSessionName.key, user.userName);
    engine::PlayerPrefs::Save();
}

void OnlineConnection::ClearSession() {
    ConnectionState& state = State();
    Token();
    state.token.clear();
    state.user.reset();
    engine::PlayerPrefs::DeleteKey(pref_keys::kUserSession.key);
    engine::PlayerPrefs::DeleteKey(pref_keys::kUserSessionName.key);
    engine::PlayerPrefs::Save();
}

std::optional<OnlineUser>& OnlineConnection::CurrentUser() {
    return State().user;
}

std::string OnlineConnection::CachedUserName() {
    // The stored name counts only together with a token; without a session it is not looked up.
    if (!HasSession()) return "";
    return engine::PlayerPrefs::GetString(pref_keys::kUserSessionName.key);
}

void PumpOnline() {
    // Failures made up without a server first, then the client's answers, all at this one point.
    std::vector<std::function<void()>> due = std::move(State().madeUp);
    State().madeUp.clear();
    for (auto& call : due) call();
    // Looked up after the callbacks, since one of them may have reset the client or made it.
    if (backend::Client* client = State().client.get()) client->Poll();
}

}  // namespace game
