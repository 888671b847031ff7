/*
 * Opens the game's outside links. The menu's links and the review request go through one check,
 * which logs and opens nothing when the links file was refused and otherwise hands the address to
 * OpenLink. OpenUrl carries its own address, so it bypasses that check and itself turns away only
 * an empty one.
 */
#include "game/rewards/review_manager.hpp"

#include "engine/core/system_info.hpp"
#include "engine/ui/button.hpp"
#include "game/rewards/log_util.hpp"
#include "game/rewards/store_links.hpp"

namespace game {
namespace {

// Callers build the address before this check runs, so the StoreLinks builders are called even for
// a refused file.
bool OpenChecked(const std::string& what, const std::string& url) {
    if (!StoreLinks::Current().valid) {
        LogUtil::Debug(what + ": the links file was refused, nothing opened");
        return false;
    }
    LogUtil::Debug(what);
    return OpenLink(url);
}

}  // namespace

void ReviewManager::RequestReview() {
    LogUtil::Debug("RequestReview " + _androidID);
    OpenStore::OpenStorePage();
}

std::string OpenStore::MailSubject() {
    return engine::systemLanguage() == engine::SystemLanguage::Japanese ? "Kerfwellへのご意見"
                                                                        : "Opinions of Kerfwell";
}

// Begins with blank lines, so the player's text goes above the dashes and the device details stay
// below.
std::string OpenStore::MailBody() {
    return std::string("\n\n------------------\n\n") + "Device   : " + engine::DeviceModel() + "\n" +
           "OS       : " + engine::OperatingSystemDescription() + "\n" +
           "Language : " + engine::SystemLanguageName(engine::systemLanguage()) + "\n";
}

bool OpenStore::OpenStorePage() {
    return OpenChecked("ReviewStore", StoreLinks::Current().StorePageUrl());
}

void OpenStore::Start() {
    if (StoreLinks::Current().valid) return;
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->setInteractable(false);
}

void OpenStore::OpenMailer() {
    OpenChecked("OpenMailer", StoreLinks::Current().MailUrl(MailSubject(), MailBody()));
}

void OpenStore::ReviewStore() {
    OpenStorePage();
}

void OpenStore::OtherApp() {
    OpenChecked("OtherApp", StoreLinks::Current().DeveloperPageUrl());
}

void OpenStore::DevTwitter() {
    OpenChecked("DevTwitter", StoreLinks::Current().socialPage);
}

void OpenUrl::OpenTargetUrl() {
    if (url.empty()) {
        LogUtil::Debug("OpenTargetUrl: no address");
        return;
    }
    OpenLink(url);
}

}  // namespace game
