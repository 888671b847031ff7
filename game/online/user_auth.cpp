/*
 * Sends log-in, sign-up and log-out requests to the backend and turns the answers into session
 * state. Each request wraps its handler in WhileAlive, so an answer that comes after this object
 * has gone changes nothing. On success the session is stored first, then the player name, and the
 * caller's callback runs last; a failure leaves both as they were.
 */
#include "game/online/user_auth.hpp"

#include "engine/core/log.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/online_user.hpp"

namespace game {
namespace {

using engine::Log;

// The answer reaches the screen only while the account manager is still there.
template <class F>
OnlineConnection::Callback WhileAlive(engine::Ref<UserAuth> auth, F f) {
    // The lambda keeps its own copies of the Ref and the handler, because it can run after
    // WhileAlive has returned. Once the object is gone, neither onSuccess nor onFailed is called.
    return [auth, f](const OnlineAnswer& answer) {
        if (!auth) {
            Log::Info("UserAuth is gone; the account answer is dropped");
            return;
        }
        f(*auth, answer);
    };
}

}  // namespace

void UserAuth::LogIn(const std::string& id, const std::string& pw, Done onSuccess, Done onFailed) {
    nlohmann::json body = {{"userName", id}, {"password", pw}};
    OnlineConnection::Send("POST", "/v1/login", &body,
                           WhileAlive(engine::Ref<UserAuth>(this),
                                      [id, onSuccess, onFailed](UserAuth& auth, const OnlineAnswer& answer) {
                                          if (!answer.ok()) {
                                              Log::Info("ログインに失敗: " + answer.error);
                                              if (onFailed) onFailed();
                                              return;
                                          }
                                          // A reply without a sessionToken gives an empty string
                                          // here. The session is set before onSuccess, so whatever
                                          // that callback starts already runs as the new user.
                                          OnlineConnection::SetSession(answer.json.value("sessionToken", ""),
                                                                       UserFromJson(answer.json));
                                          auth.CurrentPlayerName = id;
                                          if (onSuccess) onSuccess();
                                      }));
}

void UserAuth::SignUp(const std::string& id, const std::string& pw, Done onSuccess, Done onFailed) {
    if (id.empty() || pw.empty()) return;
    nlohmann::json body = {{"userName", id}, {"password", pw}};
    OnlineConnection::Send("POST", "/v1/users", &body,
                           WhileAlive(engine::Ref<UserAuth>(this),
                                      [id, onSuccess, onFailed](UserAuth& auth, const OnlineAnswer& answer) {
                                          if (!answer.ok()) {
                                              Log::Info("会員登録失敗");
                                              Log::Info("backend: " + answer.error);
                                              if (onFailed) onFailed();
                                              return;
                                          }
                                          Log::Info("会員登録成功");
                                          OnlineConnection::SetSession(answer.json.value("sessionToken", ""),
                                                                       UserFromJson(answer.json));
                                          // The id was captured by value: the parameter is a
                                          // reference, and the caller's string may be gone when
                                          // the answer arrives.
                                          auth.CurrentPlayerName = id;
                                          if (onSuccess) onSuccess();
                                      }));
}

void UserAuth::LogOut() {
    OnlineConnection::Send(
        "POST", "/v1/logout", nullptr,
        WhileAlive(engine::Ref<UserAuth>(this), [](UserAuth& auth, const OnlineAnswer& answer) {
            if (!answer.ok()) {
                Log::Info("ログアウトに失敗: " + answer.error);
                return;
            }
            // The local session is dropped only once the backend has agreed; after a failed
            // log-out the player is still logged in here.
            OnlineConnection::ClearSession();
            auth.CurrentPlayerName.clear();
        }));
}

}  // namespace game
