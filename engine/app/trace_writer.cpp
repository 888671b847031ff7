/*
 * Writes log lines and scene activations as JSON lines through two callbacks that hold a pointer
 * to the writer, so the destructor has to unregister them.
 */
#include "engine/app/trace_writer.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace engine {

TraceWriter::TraceWriter(const std::string& path) : out_(path) {
    if (!out_) {
        Log::Error("trace file " + path + " cannot be written");
        return;
    }
    logSink_ = Log::AddSink([this](LogLevel, std::string_view line) { Write("log", std::string(line)); });
}

TraceWriter::~TraceWriter() {
    // An id of 0 means nothing was registered.
    if (logSink_) Log::RemoveSink(logSink_);
    // The runtime may already be gone, and its listeners with it.
    if (sceneListener_ && Runtime::TryCurrent()) Runtime::Current().RemoveSceneLoadedListener(sceneListener_);
}

void TraceWriter::Attach() {
    if (!out_) return;
    sceneListener_ =
        Runtime::Current().AddSceneLoadedListener([this](Scene& s) { Write("scene", s.name()); });
}

void TraceWriter::Write(const std::string& key, const std::string& value) {
    nlohmann::json line = {{"frame", Time::frameCount()}, {key, value}};
    // A log line may carry bytes that are not UTF-8; replace them rather than lose the line.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per line so that a crash leaves the trace complete up to its last event.
    out_.flush();
}

}  // namespace engine
