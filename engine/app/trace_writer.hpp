#pragma once

#include <fstream>
#include <string>

namespace engine {

// --trace: JSON lines {"frame": N, "scene": NAME} at each scene activation and
// {"frame": N, "log": TEXT} for each log line.
class TraceWriter {
public:
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool ok() const { return static_cast<bool>(out_); }
    // Starts listening for scene activations of the current runtime.
    void Attach();

private:
    void Write(const std::string& key, const std::string& value);

    std::ofstream out_;
    int logSink_ = 0;
    int sceneListener_ = 0;
};

}  // namespace engine
