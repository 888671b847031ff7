#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    bool writing = false;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Info:
            break;
    }
    return "";
}

// Keeps "one line per message" true even when a message carries a newline.
std::string OneLine(std::string_view message) {
    std::string line(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string line = OneLine(message);
    if (s.stderrEnabled) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", Prefix(level), line.c_str());
        std::fflush(s.file);
    }
    // A sink that logs would recurse forever.
    if (s.writing) return;
    s.writing = true;
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
    s.writing = false;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::Contains(std::string_view line) const {
    return Count(line) > 0;
}

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
