// The automatic account: made up on first use, kept in the preferences store, logged in with later.
#include <functional>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/online/online_user.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/string_utils.hpp"
#include "game/save/pref_keys.hpp"

namespace game {
namespace {

using engine::Log;
using engine::PlayerPrefs;

constexpr int kCredentialLength = 8;

struct Credentials {
    std::string id;
    std::string password;
};

Credentials Stored() {
    return {ReadPref(pref_keys::kUserID), PlayerPrefs::GetProtectedString(pref_keys::kUserPASS.key)};
}

void Store(const Credentials& c) {
    WritePref(pref_keys::kUserID, c.id);
    if (!PlayerPrefs::SetProtectedString(pref_keys::kUserPASS.key, c.password)) {
        Log::Warning("the account password cannot be kept sealed; it is kept for this run only");
    }
    PlayerPrefs::Save();
}

Credentials Generate() {
    return {StringUtils::GeneratePassword(kCredentialLength),
            StringUtils::GeneratePassword(kCredentialLength)};
}

nlohmann::json CredentialBody(const Credentials& c) {
    return {{"userName", c.id}, {"password", c.password}};
}

// What follows an attempt that ends well, and whether its failure is shown to the player.
struct Attempt {
    std::function<void()> onSuccess;
    bool showFailure = true;
    // Told of the answer that ended the attempt, after the error panel.
    StageDataSaveSystem::Done onFailure;
};

void Failed(const Attempt& attempt, const OnlineAnswer& answer) {
    // The player asked for the online stages and would otherwise see nothing at all.
    if (attempt.showFailure) StageDataSaveSystem::Browser().ErrorActive(true);
    if (attempt.onFailure) attempt.onFailure(answer);
}

void SignUpWith(Credentials c, bool mayRedraw, Attempt attempt) {
    nlohmann::json body = CredentialBody(c);
    StageDataSaveSystem::loadingPanel(true);
    OnlineConnection::Send("POST", "/v1/users", &body, [c, mayRedraw, attempt](const OnlineAnswer& answer) {
        StageDataSaveSystem::loadingPanel(false);
        if (answer.status == 409 && mayRedraw) {
            // Another player drew the same name: one fresh pair, once.
            Credentials fresh = Generate();
            Store(fresh);
            Log::Info("user_ID : " + fresh.id + "でサインアップする");
            SignUpWith(fresh, false, attempt);
            return;
        }
        if (!answer.ok()) {
            Log::Info("新規登録に失敗: " + answer.error);
            Failed(attempt, answer);
            return;
        }
        std::string token = answer.json.value("sessionToken", "");
        OnlineConnection::SetSession(token, UserFromJson(answer.json));
        Log::Info("新規登録に成功");
        if (attempt.onSuccess) attempt.onSuccess();
    });
}

void LoginWith(Credentials c, Attempt attempt) {
    nlohmann::json body = CredentialBody(c);
    StageDataSaveSystem::loadingPanel(true);
    OnlineConnection::Send("POST", "/v1/login", &body, [c, attempt](const OnlineAnswer& answer) {
        StageDataSaveSystem::loadingPanel(false);
        if (!answer.ok()) {
            Log::Info("ログインに失敗: " + answer.error);
            if (answer.status == 401) {
                // A pair the server does not know (a new server, a wiped database): it becomes a
                // new account under the same name, so the stored pair stays the player's.
                Log::Info("user_ID : " + c.id + "でサインアップする");
                SignUpWith(c, false, attempt);
                return;
            }
            Failed(attempt, answer);
            return;
        }
        std::string token = answer.json.value("sessionToken", "");
        OnlineConnection::SetSession(token, UserFromJson(answer.json));
        Log::Info("ログインに成功！");
        if (attempt.onSuccess) attempt.onSuccess();
    });
}

}  // namespace

void StageDataSaveSystem::SignUp() {
    if (!ReadPref(pref_keys::kUserID).empty()) {
        Login();
        return;
    }
    Credentials c = Generate();
    Store(c);
    Log::Info("user_ID : " + c.id + "でサインアップする");
    SignUpWith(c, true, {});
}

void StageDataSaveSystem::Login() {
    Credentials c = Stored();
    Log::Info("user_ID : " + c.id);
    if (c.id.empty()) {
        SignUp();
        return;
    }
    // The fetch that follows may not log in again: one re-log-in per attempt, then the error panel.
    LoginWith(c, {[] { LoadMyStageListOnce(false); }, true, {}});
}

void StageDataSaveSystem::LoginWithoutLoadMyStage() {
    Credentials c = Stored();
    if (c.id.empty()) {
        SignUp();
        return;
    }
    // The error panel is already up: a failure here is only logged.
    LoginWith(c, {nullptr, false, {}});
}

void StageDataSaveSystem::WithSession(std::function<void()> then, Done failed) {
    if (OnlineConnection::HasSession()) {
        then();
        return;
    }
    Credentials c = Stored();
    Attempt attempt{std::move(then), true, std::move(failed)};
    if (c.id.empty()) {
        c = Generate();
        Store(c);
        Log::Info("user_ID : " + c.id + "でサインアップする");
        SignUpWith(c, true, std::move(attempt));
        return;
    }
    Log::Info("user_ID : " + c.id);
    LoginWith(c, std::move(attempt));
}

void StageDataSaveSystem::ChangeMyName(const std::string& newName) {
    nlohmann::json body = {{"shareName", newName.empty() ? std::string("No Name") : newName}};
    OnlineConnection::Send("PUT", "/v1/users/me", &body, [](const OnlineAnswer& answer) {
        if (!answer.ok()) {
            ErrorPanel(answer.error);
            return;
        }
        OnlineConnection::CurrentUser() = UserFromJson(answer.json);
    });
}

}  // namespace game
