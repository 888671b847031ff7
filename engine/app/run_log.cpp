#include "engine/app/run_log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string Stamp(std::chrono::system_clock::time_point start) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The name for the n-th run started in the same second. '_' sorts after '.', and the two digits
// keep _02 … _99 in order, so names sort in the order the runs began.
std::string FileName(std::string_view stem, const std::string& stamp, int n) {
    std::string name = std::string(stem) + "-" + stamp;
    if (n > 1) {
        // Room for any int, so no count can be cut short.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        name += suffix;
    }
    return name + ".log";
}

bool IsRunLog(const std::string& name, std::string_view stem) {
    std::string prefix = std::string(stem) + "-";
    return name.size() > prefix.size() + 4 && name.starts_with(prefix) && name.ends_with(".log");
}

void RemoveOldest(const std::filesystem::path& folder, std::string_view stem, int kept,
                  const std::filesystem::path& current) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (IsRunLog(name, stem) && entry.is_regular_file(error)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // A clock set back would sort the new file among the oldest; it is the one this run writes.
    std::erase(names, current.filename().string());
    int extra = static_cast<int>(names.size()) + 1 - std::max(kept, 1);
    for (int i = 0; i < extra; ++i) std::filesystem::remove(folder / names[i], error);
}

}  // namespace

std::filesystem::path RunLog::Create(const std::filesystem::path& folder, std::string_view stem,
                                     std::chrono::system_clock::time_point start, int kept) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string stamp = Stamp(start);
    for (int n = 1; n <= 99; ++n) {
        std::filesystem::path path = folder / FileName(stem, stamp, n);
        // "x": never open a file another run, started in the same second, already writes.
        std::FILE* file = std::fopen(path.c_str(), "wx");
        if (!file) {
            if (errno == EEXIST) continue;
            return {};
        }
        std::fclose(file);
        RemoveOldest(folder, stem, kept, path);
        return path;
    }
    return {};
}

}  // namespace engine
