/*
 * Replaces or creates a file in one visible step and cleans up after interrupted attempts. The
 * bytes go to a uniquely named neighbour, which is flushed and closed before a rename or hard link
 * gives it the final name. The folder is flushed last, because the new name is stored there and
 * not in the file. Writing and cleanup share one name prefix, so they must keep agreeing on it.
 */
#include "engine/prefs/atomic_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// Reads errno, so it must run before another system call can overwrite it.
std::string Failure(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same call is repeated.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: if 4 of 10 bytes went out, the loop goes on with
        // the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare name such as "save.dat" has no parent, and an empty path cannot be opened as a folder.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string TemporaryPrefix(const std::filesystem::path& path) {
    return path.filename().string() + std::string(kTemporaryMark);
}

}  // namespace

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot open folder " + folder.string());
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    if (!synced) error = Failure("cannot flush folder " + folder.string());
    ::close(fd);
    return synced;
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      AtomicWrite mode) {
    AtomicWriteResult result;
    std::filesystem::path folder = FolderOf(path);
    // The temporary sits in the target's folder because rename and link do not work across file
    // systems. mkostemp overwrites the six X characters in place, so this string then holds the
    // real name.
    std::string temporary = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        result.error = Failure("cannot create a temporary file in " + folder.string());
        return result;
    }
    bool durable = true;
    if (!WriteAll(fd, bytes)) {
        result.error = Failure("cannot write " + temporary);
        durable = false;
    } else if (::fsync(fd) != 0) {
        result.error = Failure("cannot flush " + temporary);
        durable = false;
    }
    // The descriptor is closed on every path, but a close error is reported only if no earlier
    // error was.
    if (::close(fd) != 0 && durable) {
        result.error = Failure("cannot close " + temporary);
        durable = false;
    }
    bool placed = false;
    if (durable) {
        if (mode == AtomicWrite::Replace) {
            placed = ::rename(temporary.c_str(), path.c_str()) == 0;
        } else {
            // A hard link fails when the name is taken, so an existing file is never replaced.
            placed = ::link(temporary.c_str(), path.c_str()) == 0;
            result.existed = !placed && errno == EEXIST;
        }
        if (!placed) result.error = Failure("cannot move " + temporary + " to " + path.string());
    }
    // A link leaves the file under both names, so the temporary one is dropped; after a successful
    // rename it no longer exists.
    if (!placed || mode == AtomicWrite::CreateOnly) ::unlink(temporary.c_str());
    if (placed) {
        result.written = SyncFolder(folder, result.error);
    }
    return result;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    // With the error code overload, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        // Run this only while no write to the same path is under way, since its temporary matches
        // too.
        if (entry.path().filename().string().starts_with(prefix) && entry.is_regular_file(error)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace engine
