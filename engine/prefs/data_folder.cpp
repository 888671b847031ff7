#include "engine/prefs/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A session started without HOME (a service, a bare cron job) still has a home in the user database.
std::filesystem::path Home() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::string_view folderName, std::string_view overrideDir) {
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (xdg.is_absolute()) return xdg / folderName;
    return Home() / ".local" / "share" / folderName;
}

}  // namespace engine
