#pragma once

#include <string>
#include <string_view>

namespace game {

// Where the game's links lead, from content/links.json: the support address, the store's host,
// the app's package id, the developer's store account and social page, the other store's page. Every address
// built from them must be https: or mailto:, or the file is refused as a whole and the link buttons stay off.
struct StoreLinks {
    static constexpr const char* kFileName = "links.json";

    std::string supportMail;
    std::string storeHost;
    std::string packageId;
    std::string developerId;
    std::string socialPage;
    // The game's page in the other phone store, which shares name beside StorePageUrl.
    std::string appStorePage;
    bool valid = false;

    std::string MailUrl(const std::string& subject, const std::string& body) const;
    std::string StorePageUrl() const;
    std::string DeveloperPageUrl() const;

    // This runtime's links, read (and checked, with a log line on a refusal) the first time.
    static const StoreLinks& Current();
    // Reads and checks a file; an invalid result says why in the log.
    static StoreLinks Read(const std::string& path);

    // Percent-encoding of everything but the unreserved characters, as in a URI's data.
    static std::string EscapeUriData(std::string_view text);
};

// Opens an address through the host (recorded when headless); false when nothing could take it.
bool OpenLink(const std::string& url);

}  // namespace game
