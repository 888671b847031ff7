/*
 * Collects the playable stage files of one folder and sorts them. StageFilesIn filters the
 * entries, then hands the paths to std::sort with PlaysBefore, which parses both stems through
 * StageNumber on each comparison. No state is kept between calls.
 */
#include "tools/stagecheck/stage_files.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "game/editor/stage_file.hpp"

namespace tools {
namespace {

std::optional<int> StageNumber(const std::string& stem) {
    int number = 0;
    const char* end = stem.data() + stem.size();
    auto [last, error] = std::from_chars(stem.data(), end, number);
    // The whole stem must be digits after an optional minus: "12a" stops early at 'a', and an
    // empty or overflowing stem sets the error, so these sort by name.
    if (error != std::errc() || last != end) return std::nullopt;
    return number;
}

bool PlaysBefore(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string stemA = a.stem().string();
    const std::string stemB = b.stem().string();
    const std::optional<int> numberA = StageNumber(stemA);
    const std::optional<int> numberB = StageNumber(stemB);
    if (numberA && numberB) return *numberA < *numberB;
    // With just one number, the numbered stage goes first, which keeps the ordering consistent for
    // std::sort.
    if (numberA || numberB) return numberA.has_value();
    return stemA < stemB;
}

}  // namespace

std::vector<std::filesystem::path> StageFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Passing the error code makes a folder that cannot be opened yield no entries instead of
    // throwing here.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file() || path.extension() != ".json") continue;
        if (path.stem() == "Start" && game::ReadStageFile(path.string()).solution.empty()) continue;
        files.push_back(path);
    }
    std::sort(files.begin(), files.end(), PlaysBefore);
    return files;
}

}  // namespace tools
