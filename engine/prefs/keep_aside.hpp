#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Moves a file that cannot be used out of the way, to "<path>.corrupt-<UTC time>" (with a counter when
// that name is taken, never over an earlier copy), so that what it held can still be recovered by hand.
// Returns the new path, or nothing with error set.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string& error);

}  // namespace engine
