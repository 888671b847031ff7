#pragma once

#include <functional>
#include <string>

#include "game/shell/singleton_behaviour_with_destroy.hpp"

namespace game {

// Logging in and creating an account by hand, from the account screen. A success makes that
// user the backend's current user, kept across runs.
class UserAuth : public SingletonBehaviourWithDestroy<UserAuth> {
public:
    using Done = std::function<void()>;

    // The ID of the last manual log-in or sign-up; empty after a log-out.
    std::string CurrentPlayerName;

    void LogIn(const std::string& id, const std::string& pw, Done onSuccess, Done onFailed);
    // Sends nothing and calls neither when the ID or the password is empty.
    void SignUp(const std::string& id, const std::string& pw, Done onSuccess, Done onFailed);
    void LogOut();
};

}  // namespace game
