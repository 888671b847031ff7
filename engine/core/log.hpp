#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line per message, UTF-8 as given. Sinks are replaceable so tests can assert exact lines
// (many of the game's lines are Japanese and are part of its observable behaviour).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // A sink hears the lines written on the thread that added it. Returns an id for RemoveSink.
    // Standard error is written unless muted.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    // Also append every line to this file, besides any added before. False when it cannot be opened.
    static bool AddFile(const std::string& path);
    // Stops writing to every added file.
    static void CloseFiles();
};

// Collects every line this thread writes while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    int Count(std::string_view line) const;
    void Clear() { lines_.clear(); }

private:
    int sink_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace engine
