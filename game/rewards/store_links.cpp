/*
 * Loads the game's outside addresses from a JSON file, builds the mail and store addresses from
 * them and hands addresses to the host to open. Read checks the built addresses and sets valid as
 * its last step, and Current keeps the result for the runtime. OpenLink does not look at valid, so
 * its callers have to.
 */
#include "game/rewards/store_links.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/per_runtime.hpp"
#include "engine/core/resources.hpp"
#include "engine/host/host_services.hpp"
#include "engine/host/url_opener.hpp"
#include "game/rewards/log_util.hpp"

namespace game {
namespace {

// Each runtime reads the file once.
const engine::PerRuntime<std::optional<StoreLinks>> current;

}  // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes: the three bytes of "あ" give
// "%E3%81%82".
std::string StoreLinks::EscapeUriData(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        // char may be signed; without the cast a byte from 0x80 up could turn negative and index
        // outside kHex.
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '.' || u == '_' || u == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            // High half first, then the low one: a space, 0x20, becomes "%20".
            escaped += kHex[u >> 4];
            escaped += kHex[u & 0x0F];
        }
    }
    return escaped;
}

// The address itself goes in unescaped, which is why Read refuses one containing a separator.
std::string StoreLinks::MailUrl(const std::string& subject, const std::string& body) const {
    return "mailto:" + supportMail + "?subject=" + EscapeUriData(subject) + "&body=" + EscapeUriData(body);
}

std::string StoreLinks::StorePageUrl() const {
    return storeHost + "/store/apps/details?id=" + EscapeUriData(packageId) + "&hl=ja";
}

std::string StoreLinks::DeveloperPageUrl() const {
    return storeHost + "/store/apps/developer?id=" + EscapeUriData(developerId);
}

StoreLinks StoreLinks::Read(const std::string& path) {
    StoreLinks links;
    std::ifstream in(path);
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // below.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || data.is_discarded() || !data.is_object()) {
        LogUtil::Debug(path + " cannot be read: the store and mail buttons are off");
        return links;
    }
    // A key that is absent or not a string reads as empty instead of throwing.
    auto text = [&data](const char* key) {
        const auto it = data.find(key);
        return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    links.supportMail = text("supportMail");
    links.storeHost = text("storeHost");
    links.packageId = text("packageId");
    links.developerId = text("developerId");
    links.socialPage = text("socialPage");
    links.appStorePage = text("appStorePage");
    // A mail address with a '?' or '&' of its own would change the draft's fields.
    if (links.supportMail.find_first_of("?&#/") != std::string::npos) {
        LogUtil::Debug(path + ": the support address \"" + links.supportMail +
                       "\" is not an address: the store and mail buttons are off");
        return links;
    }
    // Checks the finished addresses rather than the fields, so an http: storeHost is caught
    // through the store page. Subject and body can stay empty, as escaping keeps them from
    // altering the rest of the address.
    for (const std::string& url :
         {links.MailUrl("", ""), links.StorePageUrl(), links.DeveloperPageUrl(), links.socialPage}) {
        if (!engine::UrlOpener::Allowed(url)) {
            LogUtil::Debug(
                path + ": refused \"" + url +
                "\": only https: and mailto: addresses are opened; the store and mail buttons are off");
            return links;
        }
    }
    // Optional: a share names only the store it knows.
    if (!links.appStorePage.empty() && !engine::UrlOpener::Allowed(links.appStorePage)) {
        LogUtil::Debug(path + ": refused \"" + links.appStorePage + "\": shares name only the first store");
        links.appStorePage.clear();
    }
    // The early returns above leave valid false although fields may already be filled, so filled
    // fields alone do not mean that the file was accepted.
    links.valid = true;
    return links;
}

// A refused result is kept as well, so the file is not read again and its log line appears once.
// The content root must be set before the first call.
const StoreLinks& StoreLinks::Current() {
    std::optional<StoreLinks>& links = current.value();
    if (!links) links = Read(engine::Resources::ContentPath(kFileName));
    return *links;
}

// Any result but Refused counts as taken.
bool OpenLink(const std::string& url) {
    engine::HostServices* host = engine::HostServices::Current();
    if (!host) {
        LogUtil::Debug("no host to open " + url);
        return false;
    }
    return host->urls().Open(url) != engine::UrlOpener::Result::Refused;
}

}  // namespace game
