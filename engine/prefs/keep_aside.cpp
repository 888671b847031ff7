/*
 * Renames a file to a sibling name stamped with the current UTC second, trying numbered names
 * until one is free, then flushes the folder so that the move outlasts a power loss.
 */
#include "engine/prefs/keep_aside.hpp"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/prefs/atomic_write.hpp"

namespace engine {
namespace {

constexpr int kMaxCopiesPerSecond = 1000;

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error) {
    std::string base = path.string() + ".corrupt-" + UtcStamp();
    for (int copy = 0; copy < kMaxCopiesPerSecond; ++copy) {
        // The first try has no number; a second file set aside in the same second gets "-1", the
        // next "-2".
        std::filesystem::path target = copy == 0 ? base : base + "-" + std::to_string(copy);
        // RENAME_NOREPLACE makes the check and the move one step: a taken name gives EEXIST and
        // leads to the next number, where a plain rename would overwrite the earlier copy.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            // The copy has moved either way; a failed flush only leaves the move at risk on a power loss.
            std::filesystem::path folder = path.parent_path();
            std::string unflushed;
            SyncFolder(folder.empty() ? "." : folder, unflushed);
            return target;
        }
        if (errno != EEXIST) {
            error = "cannot rename it to " + target.string() + " (" + std::strerror(errno) + ")";
            return std::nullopt;
        }
    }
    error = "too many kept copies named " + base;
    return std::nullopt;
}

}  // namespace engine
