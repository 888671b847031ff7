#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class AtomicWrite { Replace, CreateOnly };

struct AtomicWriteResult {
    bool written = false;
    bool existed = false;  // CreateOnly found the file already there
    std::string error;     // why it was not written
};

// Writes bytes to a temporary file beside path (mode 0600), makes it durable, then puts it in place and
// makes the folder entry durable: whatever moment the process dies at, path holds either its old
// contents or all of the new ones, never a mix. CreateOnly never replaces a file already at path.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      AtomicWrite mode);

// A process killed in the middle of a write leaves its temporary file behind; this removes those of path.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// Makes the creation, renaming or removal of entries in folder survive a power loss.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
