/*
 * Loads a sealing key from disk and stores a new one, sorting each load into a state that tells
 * the caller whether a key may be created. The type check, the mode change and the read all go
 * through one descriptor, so they concern the same file even if the path changes meanwhile.
 * Content of the wrong length is moved aside and reported as Missing, which frees the path for
 * StoreSealKey; trouble that leaves something at the path is reported as Unusable.
 */
#include "engine/prefs/seal_key_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/atomic_write.hpp"
#include "engine/prefs/keep_aside.hpp"

namespace engine {
namespace {

// The mask drops the file type bits, so 0100644 becomes "0644" and the digits fit the buffer.
std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

LoadedSealKey Unusable(const std::string& message) {
    Log::Error(message + "; protected preferences cannot be read or written");
    return {SealKeyState::Unusable, std::nullopt};
}

}  // namespace

LoadedSealKey LoadSealKey(const std::filesystem::path& path) {
    const std::string name = path.string();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT proves there is no key. Another error, such as EACCES, may hide an existing
        // one, so it must not lead to a new key.
        if (errno == ENOENT) return {SealKeyState::Missing, std::nullopt};
        return Unusable("key file " + name + " cannot be opened (" + std::strerror(errno) + ")");
    }
    struct stat status {};
    // A folder can be opened read-only without an error, so it is this test that turns it away.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Unusable("key file " + name + " is not a regular file");
    }
    // 077 covers the group and other bits: 0640 leaves 040 and is tightened, 0600 leaves 0 and
    // passes.
    if ((status.st_mode & 077) != 0) {
        if (::fchmod(fd, 0600) != 0) {
            // Copied before close, which may overwrite errno.
            std::string reason = std::strerror(errno);
            ::close(fd);
            return Unusable("key file " + name + " is open to other users (mode " +
                            OctalMode(status.st_mode) + ") and cannot be restricted (" + reason + ")");
        }
        Log::Warning("key file " + name + " was open to other users (mode " + OctalMode(status.st_mode) +
                     "); its mode is now 0600");
    }
    // One byte more than a key, so a longer file is noticed as damaged.
    std::string bytes(SealKey::kSize + 1, '\0');
    std::size_t got = 0;
    // A single read may return fewer bytes than asked for, so reading goes on until the end of the
    // file or a full buffer.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string reason = std::strerror(errno);
            ::close(fd);
            return Unusable("key file " + name + " cannot be read (" + reason + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    if (std::optional<SealKey> key = SealKey::FromBytes(bytes)) return {SealKeyState::Loaded, std::move(key)};

    std::string error;
    std::optional<std::filesystem::path> kept = KeepAside(path, error);
    if (!kept) {
        return Unusable("key file " + name + " is damaged and cannot be kept aside (" + error + ")");
    }
    // Reading stops at kSize + 1, so a file of any greater length is also reported as 33 bytes.
    Log::Error("key file " + name + " is damaged (" + std::to_string(got) + " bytes, not " +
               std::to_string(SealKey::kSize) + "); kept as " + kept->string() +
               ", values sealed with it can no longer be read");
    return {SealKeyState::Missing, std::nullopt};
}

bool StoreSealKey(const std::filesystem::path& path, const SealKey& key) {
    // The raw key bytes are written with no header or newline, since LoadSealKey accepts exactly
    // kSize bytes.
    AtomicWriteResult result = WriteFileAtomically(path, key.bytes(), AtomicWrite::CreateOnly);
    if (!result.written) Log::Error("key file " + path.string() + " cannot be written: " + result.error);
    return result.written;
}

}  // namespace engine
