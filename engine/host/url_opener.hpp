#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Leaves the game for a web page or a mail draft. Only https: and mailto: addresses are opened
// or recorded; anything else (a file:, a custom scheme, a line with controls or spaces in it) is
// refused with a log line. The address goes to the system's opener as one argument, never
// through a shell. Without a display (--headless), or when the system cannot open it, the address
// is logged and appended to opened-urls.txt in the data folder, so a run can show what it opened.
class UrlOpener {
public:
    static constexpr const char* kFileName = "opened-urls.txt";
    // Asks the system to open the address; false when it could not.
    using Launcher = std::function<bool(const std::string& url)>;

    enum class Result { Opened, Recorded, Refused };

    // Without a launcher, the system's own (SDL_OpenURL).
    UrlOpener(std::filesystem::path folder, bool headless, Launcher launcher = nullptr);

    Result Open(const std::string& url);
    static bool Allowed(const std::string& url);
    std::filesystem::path file() const { return folder_ / kFileName; }

private:
    void Record(const std::string& url);

    std::filesystem::path folder_;
    bool headless_;
    Launcher launcher_;
};

}  // namespace engine
