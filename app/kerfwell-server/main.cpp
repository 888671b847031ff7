/*
 * Turns the command line into server options, starts the stage server and keeps the main thread
 * waiting until it is told to stop. The log, the release verifier and the shape check go into the
 * options first, because the server is built from them. The signals are blocked before the server
 * starts, and the wait at the end depends on that. A bad option exits with 2, a log file that
 * cannot be opened or a server that cannot start with 1.
 */
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "backend/server/moderation_command.hpp"
#include "backend/server/server.hpp"
#include "engine/core/log.hpp"
#include "game/editor/object_templates.hpp"
#include "game/scenes/release_verifier.hpp"

namespace {

constexpr const char* kUsage =
    "usage: kerfwell-server [--listen ADDR:PORT] [--db FILE|sqlite:FILE|postgresql://...] [--threads N]\n"
    "                       [--log FILE] [--verify-workers N] [--auth-rate N] [--today DAY]\n"
    "                       [--list-cache-ms N]\n"
    "       kerfwell-server moderate [--db URL] list | hide ID --reason TEXT | restore ID\n";

// A variable that is set but empty counts as unset; otherwise an empty XDG_DATA_HOME would give
// "/kerfwell" at the root of the disk. With neither variable the working directory is used.
std::string DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kerfwell";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/kerfwell";
    return ".";
}

// One line per event, with the local time, to the log file or standard error.
class LogFile {
public:
    // An empty path or "-" succeeds with file_ still null, which Write takes to mean standard
    // error. Append mode keeps the lines of earlier runs.
    bool Open(const std::string& path) {
        if (path.empty() || path == "-") return true;
        file_ = std::fopen(path.c_str(), "a");
        return file_ != nullptr;
    }
    ~LogFile() {
        if (file_) std::fclose(file_);
    }
    void Write(std::string_view line) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // The _r form fills the caller's struct instead of a static one, so threads may format
        // their stamps at the same time; only the output below needs the lock.
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        std::lock_guard lock(mutex_);
        std::FILE* out = file_ ? file_ : stderr;
        // A string_view need not end in a null byte, so its length is passed along.
        std::fprintf(out, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
        std::fflush(out);
    }

private:
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
};

// Accepts text only if all of it is a decimal number within the bounds, and leaves out untouched
// on failure. "80x" fails because parsing stops at the x. Empty text needs its own test, or it
// would pass as 0 where 0 is allowed.
bool ParseInt(const char* text, long lowest, long highest, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < lowest || value > highest) return false;
    out = value;
    return true;
}

std::string DefaultDatabase() {
    std::error_code ignored;
    // The error_code overload does not throw when the folder cannot be made; the path is returned
    // either way.
    std::filesystem::create_directories(DataFolder(), ignored);
    return DataFolder() + "/server.sqlite3";
}

}  // namespace

// kerfwell-server: the game's backend as a program of its own. Stops gracefully on SIGTERM or SIGINT.
// `kerfwell-server moderate …` works on the database instead and exits.
int main(int argc, char** argv) {
    // With nothing after "moderate", argc is 2 and both iterators are argv + 2, so the command
    // gets an empty list.
    if (argc > 1 && std::string_view(argv[1]) == "moderate")
        return backend::server::RunModerationCommand(std::vector<std::string>(argv + 2, argv + argc),
                                                     DefaultDatabase(), std::cout, std::cerr);
    backend::ServerOptions options;
    options.port = 8790;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        auto bad = [&] {
            std::fprintf(stderr, "kerfwell-server: bad or missing value for %s\n%s", arg.c_str(), kUsage);
            return 2;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option past this point takes a value, which is why --help is handled before it.
        if (!value) return bad();
        ++i;
        if (arg == "--listen") {
            const std::string listen = value;
            const size_t colon = listen.rfind(':');
            if (colon == std::string::npos || !ParseInt(listen.c_str() + colon + 1, 0, 65535, number))
                return bad();
            options.host = listen.substr(0, colon);
            options.port = static_cast<int>(number);
        } else if (arg == "--db") {
            options.database = value;
        } else if (arg == "--threads") {
            if (!ParseInt(value, 1, 1024, number)) return bad();
            options.threads = static_cast<int>(number);
        } else if (arg == "--log") {
            logPath = value;
        } else if (arg == "--verify-workers") {
            if (!ParseInt(value, 1, 64, number)) return bad();
            options.verifyWorkers = static_cast<int>(number);
        } else if (arg == "--auth-rate") {
            if (!ParseInt(value, 1, 1000000, number)) return bad();
            // One number sets both the burst and the rate per minute, for addresses and for names
            // alike.
            options.addressBurst = options.addressPerMinute = static_cast<double>(number);
            options.nameBurst = options.namePerMinute = static_cast<double>(number);
        } else if (arg == "--list-cache-ms") {
            if (!ParseInt(value, 0, 60000, number)) return bad();
            options.listCacheAge = std::chrono::milliseconds(number);
        } else if (arg == "--today") {
            if (!ParseInt(value, 0, 10000000, number)) return bad();
            options.today = number;
        } else {
            std::fprintf(stderr, "kerfwell-server: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    if (options.database.empty()) options.database = DefaultDatabase();
    // Shared because the logging callback keeps a copy of the pointer while main still writes the
    // stopping line through its own. LogFile holds a mutex and cannot be copied itself.
    auto log = std::make_shared<LogFile>();
    if (!log->Open(logPath)) {
        std::fprintf(stderr, "kerfwell-server: cannot open the log file %s\n", logPath.c_str());
        return 1;
    }
    options.log = [log](std::string_view line) { log->Write(line); };
    // The replays' own game log lines stay out of the server's output.
    engine::Log::SetStderrEnabled(false);
    options.verifier = std::make_shared<game::ReleaseVerifier>();
    options.knownShape = [](int index) { return game::HasObjectTemplate(index); };

    // Every thread the server starts inherits this mask, so the signals reach sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the other side has closed could end the whole process;
    // now the write just fails.
    signal(SIGPIPE, SIG_IGN);

    backend::Server server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "kerfwell-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("kerfwell-server listening on %s\n", server.BaseUrl().c_str());
    // Standard output is buffered in blocks when it is a pipe, so without the flush a program
    // waiting for this line might not see it.
    std::fflush(stdout);
    int received = 0;
    // Takes the pending signal as an ordinary return value, so the logging and the stop below run
    // as normal code, free to lock and allocate, which a signal handler is not.
    sigwait(&stopSignals, &received);
    log->Write(std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    server.Stop();
    return 0;
}
