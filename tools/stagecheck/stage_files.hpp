#pragma once

#include <filesystem>
#include <vector>

namespace tools {

// The stage files of a folder in play order: numbered stages by number, then the others by name.
// The start screen ("Start.json") is left out unless it carries a solution to replay.
std::vector<std::filesystem::path> StageFilesIn(const std::filesystem::path& folder);

}  // namespace tools
