#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Where lines go is the process's: standard error and the log files are shared by every thread.
struct LogOutputs {
    std::mutex mutex;
    bool stderrEnabled = true;
    std::vector<std::FILE*> files;
};

LogOutputs& Outputs() {
    static LogOutputs outputs;
    return outputs;
}

// Sinks listen to the thread that added them, so a test or a replay on one thread hears its own
// lines and none of another thread's.
struct ThreadSinks {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool writing = false;
};

ThreadSinks& Sinks() {
    thread_local ThreadSinks sinks;
    return sinks;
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
    std::string line = OneLine(message);
    {
        LogOutputs& out = Outputs();
        std::lock_guard lock(out.mutex);
        if (out.stderrEnabled) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
        for (std::FILE* file : out.files) {
            std::fprintf(file, "%s%s\n", Prefix(level), line.c_str());
            // A crash must not take the last lines with it.
            std::fflush(file);
        }
    }
    ThreadSinks& s = Sinks();
    // A sink that logs would recurse forever.
    if (s.writing) return;
    s.writing = true;
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
    s.writing = false;
}

int Log::AddSink(Sink sink) {
    ThreadSinks& s = Sinks();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Sinks().sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    LogOutputs& out = Outputs();
    std::lock_guard lock(out.mutex);
    out.stderrEnabled = enabled;
}

bool Log::StderrEnabled() {
    LogOutputs& out = Outputs();
    std::lock_guard lock(out.mutex);
    return out.stderrEnabled;
}

bool Log::AddFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return false;
    LogOutputs& out = Outputs();
    std::lock_guard lock(out.mutex);
    out.files.push_back(file);
    return true;
}

void Log::CloseFiles() {
    LogOutputs& out = Outputs();
    std::lock_guard lock(out.mutex);
    for (std::FILE* file : out.files) std::fclose(file);
    out.files.clear();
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
