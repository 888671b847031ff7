#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace engine {

// Each run's log is a file of its own in the data folder, named after the moment the run started
// ("STEM-YYYYMMDD-HHMMSS.log", local time), so that names sort in the order the runs began; only
// the newest few are kept.
class RunLog {
public:
    static constexpr int kKept = 5;

    // Creates folder if need be and a new, empty log file in it for a run started at `start`; a
    // second run in the same second gets "STEM-YYYYMMDD-HHMMSS_02.log" and so on. Then removes
    // the oldest of the folder's STEM logs beyond `kept`, never the new one. Other files are left
    // alone. Returns the new file's path, or an empty path when none could be created.
    static std::filesystem::path Create(const std::filesystem::path& folder, std::string_view stem,
                                        std::chrono::system_clock::time_point start, int kept = kKept);
};

}  // namespace engine
