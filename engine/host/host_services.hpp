#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/runtime_system.hpp"
#include "engine/host/ad_mode.hpp"
#include "engine/host/analytics_log.hpp"
#include "engine/host/desktop_ad_host.hpp"
#include "engine/host/host_callbacks.hpp"
#include "engine/host/share_sheet.hpp"
#include "engine/host/url_opener.hpp"

namespace engine {

struct HostSettings {
    AdMode ads = AdMode::Card;
    // Where analytics and recorded addresses go: the data folder.
    std::filesystem::path dataFolder;
    bool headless = false;
    // How addresses leave the game; the system's opener when empty.
    UrlOpener::Launcher urlLauncher = nullptr;
};

// What the application around the game offers it: advertising, level analytics and haptics,
// opening addresses, the share sheet. Callbacks from the host wait in one queue and are delivered
// after Update and the frame's routines, so they touch game state at one known point of the frame.
class HostServices : public RuntimeSystem {
public:
    explicit HostServices(HostSettings settings);

    // The current runtime's host services, or null.
    static HostServices* Current();

    AdHost& ads() { return ads_; }
    DesktopAdHost& desktopAds() { return ads_; }
    AnalyticsLog& analytics() { return analytics_; }
    UrlOpener& urls() { return urls_; }
    ShareSheet& shares() { return shares_; }

    void AfterUpdate() override;

private:
    HostCallbacks callbacks_;
    DesktopAdHost ads_;
    AnalyticsLog analytics_;
    UrlOpener urls_;
    ShareSheet shares_;
};

}  // namespace engine
