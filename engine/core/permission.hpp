#pragma once

#include <string>

namespace engine {

// The platform's runtime permissions. A desktop has no permission prompt: a request is granted
// at once. Tests stand in for a player who declines, and later allows it in the settings.
class Permission {
public:
    static bool HasUserAuthorizedPermission(const std::string& name);
    static void RequestUserPermission(const std::string& name);

    // How requests from now on are answered; true is the desktop's way.
    static void SetRequestsGrantedForTests(bool granted);
    // The player changing the permission outside the game.
    static void SetGrantedForTests(const std::string& name, bool granted);
    // Nothing granted, requests granted.
    static void ResetForTests();
};

}  // namespace engine
