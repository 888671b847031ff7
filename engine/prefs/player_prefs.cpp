/*
 * Keeps the preferences in one shared state with a map per value type, which the getters and
 * setters work on in memory. Open resets that state, clears leftover temporaries, then loads the
 * values and after them the key. Setters and deletions mark the state as changed, and Save returns
 * early when there is neither a change nor a broken file waiting to be moved. Before it writes,
 * Save moves such a file aside and stores a key that is not on disk yet, so that the new
 * prefs.json replaces nothing unrecovered and holds nothing that cannot be unsealed later.
 */
#include "engine/prefs/player_prefs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/prefs/atomic_write.hpp"
#include "engine/prefs/keep_aside.hpp"
#include "engine/prefs/prefs_document.hpp"
#include "engine/prefs/seal_key_file.hpp"
#include "engine/prefs/sealed_value.hpp"

namespace engine {
namespace {

// Every key the game writes (a few per stage and pass, the skins, the sign-in, the settings) comes
// to tens of kilobytes. A file hundreds of times that size is damage or not ours, and reading and
// parsing it whole would hold the start for seconds and take memory many times its size, so it is
// set aside unread like any other broken file.
constexpr std::uintmax_t kLargestFile = 8u << 20;

struct PrefsState {
    std::filesystem::path folder;  // empty until Open
    PrefsValues values;
    // Stays set when Save fails, so the next Save tries again.
    bool changed = false;
    // A broken prefs.json that could not be moved aside yet: saving over it would lose it.
    bool brokenFileInPlace = false;
    // Kept so that Save can log the same problem when it tries the move again.
    std::string brokenFileProblem;
    std::optional<SealKey> key;
    // While this is set EnsureKey makes no new key, so the one in the key file is not overwritten.
    bool keyUnusable = false;
    bool keyUnstored = false;  // made in memory; must reach the disk before anything sealed with it
};

PrefsState& State() {
    return RuntimeLocal<PrefsState>();
}

std::filesystem::path FilePath() {
    return State().folder / PlayerPrefs::kFileName;
}
std::filesystem::path KeyPath() {
    return State().folder / PlayerPrefs::kKeyFileName;
}

struct FileText {
    bool exists = false;
    std::string text;
    std::string error;  // set when it exists but cannot be read
    bool tooLarge = false;
};

FileText ReadFile(const std::filesystem::path& path) {
    FileText file;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as absent. A file that exists but denies access must not pass for a
        // first start, or the next Save would replace it.
        file.exists = errno != ENOENT;
        if (file.exists) file.error = std::strerror(errno);
        return file;
    }
    file.exists = true;
    struct stat status {};
    // Spares reading a file already known to be over the limit; one of exactly 8388608 bytes
    // passes. If fstat fails, the check in the loop below still applies.
    if (::fstat(fd, &status) == 0 && static_cast<std::uintmax_t>(status.st_size) > kLargestFile) {
        file.tooLarge = true;
        ::close(fd);
        return file;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A directory opens for reading without an error and ends up here with EISDIR. Text read
        // before a failure may remain, so callers look at error first.
        if (n < 0) {
            file.error = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        file.text.append(buffer, static_cast<std::size_t>(n));
        // It may still be growing.
        if (file.text.size() > kLargestFile) {
            file.tooLarge = true;
            file.text.clear();
            break;
        }
    }
    ::close(fd);
    return file;
}

// Load calls this when it finds the file broken, and Save calls it again if that move failed. True
// means the name prefs.json is free to be written.
bool MoveBrokenFileAside(const std::string& problem) {
    PrefsState& s = State();
    std::string error;
    std::optional<std::filesystem::path> kept = KeepAside(FilePath(), error);
    if (!kept) {
        Log::Error("preferences file " + FilePath().string() + " " + problem + "; it cannot be kept aside (" +
                   error + "), so it will not be saved over");
        s.brokenFileInPlace = true;
        s.brokenFileProblem = problem;
        return false;
    }
    Log::Error("preferences file " + FilePath().string() + " " + problem + "; kept as " + kept->string() +
               ", starting with empty preferences");
    s.brokenFileInPlace = false;
    return true;
}

void Load() {
    PrefsState& s = State();
    FileText file = ReadFile(FilePath());
    // No file is the normal first start: nothing is logged and the values stay empty.
    if (!file.exists) return;
    if (!file.error.empty()) {
        MoveBrokenFileAside("cannot be read (" + file.error + ")");
        return;
    }
    if (file.tooLarge) {
        MoveBrokenFileAside("is larger than the " + std::to_string(kLargestFile >> 20) +
                            " MiB a preferences file can hold");
        return;
    }
    ParsedPrefs parsed = ParsePrefsDocument(file.text);
    if (!parsed.values) {
        MoveBrokenFileAside(parsed.problem);
        return;
    }
    for (const std::string& entry : parsed.skipped) {
        Log::Warning("preferences file " + FilePath().string() + ": " + entry + "; skipped");
    }
    // Loading does not set changed, so skipped entries stay in the file until a Save that follows
    // a change.
    s.values = std::move(*parsed.values);
}

void LoadKey() {
    PrefsState& s = State();
    LoadedSealKey loaded = LoadSealKey(KeyPath());
    s.key = std::move(loaded.key);
    s.keyUnusable = loaded.state == SealKeyState::Unusable;
}

// False only when LoadKey found the key unusable; a key that is merely missing is made on first
// need.
bool EnsureKey() {
    PrefsState& s = State();
    if (s.key) return true;
    if (s.keyUnusable) return false;
    s.key = SealKey::Generate();
    // A key that could not be stored is still used in memory, and Save tries to store it again.
    // Without a folder KeyPath would be a bare "prefs.key" in the working directory, hence the
    // check before the call.
    s.keyUnstored = s.folder.empty() || !StoreSealKey(KeyPath(), *s.key);
    return true;
}

// Setting a value equal to the stored one leaves changed as it was, so the next Save need not
// write the file.
template <typename T, typename V>
void Put(PrefsMap<T>& map, std::string_view key, V&& value) {
    auto found = map.find(key);
    if (found == map.end()) {
        map.emplace(std::string(key), std::forward<V>(value));
    } else if (found->second == value) {
        return;
    } else {
        found->second = std::forward<V>(value);
    }
    State().changed = true;
}

// The pointer leads into the map, so callers copy the value before anything can alter the entry.
template <typename T>
const T* Find(const PrefsMap<T>& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

std::filesystem::path PlayerPrefs::folder() {
    return State().folder;
}

bool PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    // Drops the earlier values, key and flags first, so that nothing of the old folder is saved
    // into the new one, even when opening fails below.
    Close();
    PrefsState& s = State();
    s.folder = dataFolder;
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        Log::Error("preferences folder " + dataFolder.string() + " cannot be created (" + error.message() +
                   "); preferences are kept in memory only");
        return false;
    }
    // Creating files in a folder takes both write and search permission. A failure is only logged,
    // as the saved files may still be readable.
    if (::access(dataFolder.c_str(), W_OK | X_OK) != 0) {
        Log::Error("preferences folder " + dataFolder.string() + " is not writable (" + std::strerror(errno) +
                   "); changes cannot be saved");
    }
    // These must go before the game saves again: they are what a process killed in the middle of a
    // write leaves behind.
    RemoveLeftoverTemporaries(FilePath());
    RemoveLeftoverTemporaries(KeyPath());
    Load();
    LoadKey();
    return true;
}

void PlayerPrefs::Close() {
    State() = PrefsState{};
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find(State().values.ints, key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(State().values.ints, key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find(State().values.floats, key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(State().values.floats, key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find(State().values.strings, key);
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Put(State().values.strings, key, std::string(value));
}

bool PlayerPrefs::SetProtectedString(std::string_view key, std::string_view value) {
    // Checked before Put, so a refused value leaves the one stored earlier in place.
    if (!EnsureKey()) {
        Log::Error("protected preference \"" + std::string(key) + "\" not stored: no usable key");
        return false;
    }
    // Sealing the same value twice gives different text, so Put sees a change even when the plain
    // value is the same.
    Put(State().values.strings, key, Seal(*State().key, value));
    return true;
}

std::string PlayerPrefs::GetProtectedString(std::string_view key, std::string_view defaultValue) {
    PrefsState& s = State();
    const std::string* stored = Find(s.values.strings, key);
    if (!stored) return std::string(defaultValue);
    if (!IsSealed(*stored)) return *stored;
    std::optional<std::string> plain;
    // Having no key and failing to unseal end the same way: a warning and the default value. The
    // sealed text stays in the store.
    if (s.key) plain = Unseal(*s.key, *stored);
    if (!plain) {
        Log::Warning("protected preference \"" + std::string(key) +
                     "\" cannot be unsealed with the key at hand; read as absent");
        return std::string(defaultValue);
    }
    return *plain;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    const PrefsValues& v = State().values;
    return v.ints.contains(key) || v.floats.contains(key) || v.strings.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsValues& v = State().values;
    auto erase = [key](auto& map) {
        auto found = map.find(key);
        if (found == map.end()) return false;
        map.erase(found);
        return true;
    };
    bool erased = erase(v.ints);
    // The call stands left of || so that it runs even after a hit. With the operands swapped, a
    // key erased from the ints would survive among the floats and strings.
    erased = erase(v.floats) || erased;
    erased = erase(v.strings) || erased;
    if (erased) State().changed = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    s.values = PrefsValues{};
    // Set even when the store was already empty, so the next Save writes the file.
    s.changed = true;
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    // A broken file still in place keeps Save going without any change, which gives the move
    // another try.
    if (!s.changed && !s.brokenFileInPlace) return true;
    if (s.folder.empty()) {
        Log::Error("preferences not saved: no data folder is open");
        return false;
    }
    std::error_code error;
    // Covers a folder deleted since Open; one that exists already is no error.
    std::filesystem::create_directories(s.folder, error);
    if (error) {
        Log::Error("preferences not saved: folder " + s.folder.string() + " cannot be created (" +
                   error.message() + ")");
        return false;
    }
    // Must come before the write, which replaces whatever has the name prefs.json.
    if (s.brokenFileInPlace && !MoveBrokenFileAside(s.brokenFileProblem)) return false;
    // The key goes to disk before the values: a stop between the two leaves an unused key, not
    // sealed values whose key is gone.
    if (s.keyUnstored) {
        if (!StoreSealKey(KeyPath(), *s.key)) {
            Log::Error("preferences not saved: protected values would be sealed with a key that is not kept");
            return false;
        }
        s.keyUnstored = false;
    }
    AtomicWriteResult written =
        WriteFileAtomically(FilePath(), SerializePrefsDocument(s.values), AtomicWrite::Replace);
    if (!written.written) {
        Log::Error("preferences not saved to " + FilePath().string() + ": " + written.error);
        return false;
    }
    // Reached only after a complete write; the failures above return with the change still
    // pending.
    s.changed = false;
    return true;
}

}  // namespace engine
