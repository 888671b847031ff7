#pragma once

#include <string>

#include "engine/core/game_object.hpp"
#include "game/shell/singleton_behaviour.hpp"

namespace game {

// Asks the player for a store review. Without an in-app review on this platform the bar shows
// its own panel; RequestReview opens the app's store page.
class ReviewManager : public SingletonBehaviour<ReviewManager> {
public:
    // The app's store id.
    std::string _androidID;
    bool _canReviewInApp = false;

    bool CanReviewInApp() const { return _canReviewInApp; }
    // The store's own review address has a scheme the game never opens; its https page does.
    void RequestReview();
};

// The links of the menus: a feedback mail with the device's details, the app's store page, the
// developer's other apps and social page. A button on the same object stays off when the links
// file was refused.
class OpenStore : public engine::Behaviour {
public:
    void OpenMailer();
    void ReviewStore();
    void OtherApp();
    void DevTwitter();

    // The feedback mail's subject and body for the system language.
    static std::string MailSubject();
    static std::string MailBody();
    static bool OpenStorePage();

protected:
    void Start() override;
};

// Opens the address it is given, if it is an https: or mailto: one.
class OpenUrl : public engine::Behaviour {
public:
    std::string url;

    void OpenTargetUrl();
};

}  // namespace game
