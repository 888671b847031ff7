/*
 * Decides whether an address may leave the game and then launches it or writes it to a file. Open
 * runs Allowed first, so neither the launcher nor Record sees an address that failed the check.
 * Headless runs skip the launcher, and a launcher that returns false falls through to the same
 * recording path.
 */
#include "engine/host/url_opener.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: controls shown as '?', and not too long.
std::string Printable(const std::string& url) {
    // At most 200 bytes are shown, plus "..." when cut. Turning a line break into '?' keeps the
    // entry on one log line.
    std::string shown;
    for (char c : url.substr(0, 200)) {
        unsigned char u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 200) shown += "...";
    return shown;
}

}  // namespace

UrlOpener::UrlOpener(std::filesystem::path folder, bool headless, Launcher launcher)
    : folder_(std::move(folder)), headless_(headless), launcher_(std::move(launcher)) {
    if (!launcher_) launcher_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
}

bool UrlOpener::Allowed(const std::string& url) {
    // Percent-encoding covers every character a mail draft or a page address needs, so a raw
    // space or control means the address was not built as one.
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for controls without
        // this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    if (StartsWithNoCase(url, "https://")) {
        const size_t host = std::string_view("https://").size();
        return host < url.size() && url[host] != '/' && url[host] != '?' && url[host] != '#';
    }
    return StartsWithNoCase(url, "mailto:") && url.size() > std::string_view("mailto:").size();
}

UrlOpener::Result UrlOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        Log::Warning("URL refused (only https: and mailto: are opened): " + Printable(url));
        return Result::Refused;
    }
    if (!headless_) {
        if (launcher_(url)) {
            Log::Info("URL opened: " + url);
            return Result::Opened;
        }
        Log::Warning("URL could not be opened: " + url);
    }
    Log::Info("URL recorded in " + file().string() + ": " + url);
    Record(url);
    return Result::Recorded;
}

void UrlOpener::Record(const std::string& url) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::string line = url + "\n";
    // Append mode keeps the addresses of earlier calls and runs.
    std::FILE* f = std::fopen(file().c_str(), "ab");
    bool written = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write
    // too.
    if (f && std::fclose(f) != 0) written = false;
    if (!written) Log::Warning("the URL could not be recorded in " + file().string());
}

}  // namespace engine
