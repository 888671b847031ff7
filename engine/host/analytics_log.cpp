#include "engine/host/analytics_log.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

// Whether the file's last byte is a line feed, so a line cut short by an earlier crash does not
// swallow the next record. Only that byte is looked at; the contents are never parsed.
bool EndsMidLine(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool mid = false;
    if (std::fseek(f, -1, SEEK_END) == 0) mid = std::fgetc(f) != '\n';
    std::fclose(f);
    return mid;
}

}  // namespace

void AnalyticsLog::HapticPulse() {
    Log::Info("haptic pulse");
    Append("haptic", nullptr);
}

void AnalyticsLog::Event(const std::string& name, const std::map<std::string, int>& params) {
    Append(name, nullptr, &params);
}

void AnalyticsLog::Append(std::string_view event, const std::string* level,
                          const std::map<std::string, int>* params) {
    nlohmann::json record;
    record["event"] = event;
    if (level) record["level"] = *level;
    if (params) record["params"] = *params;
    Runtime* runtime = Runtime::TryCurrent();
    record["scene"] = runtime ? runtime->activeScene().name() : std::string();
    record["frame"] = runtime ? Time::frameCount() : 0;
    // Replacement characters for bytes that are not UTF-8, rather than an exception in the game.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path path = file();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (EndsMidLine(path)) line.insert(line.begin(), '\n');
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bool written = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written && !warned_) {
        warned_ = true;
        Log::Warning("analytics cannot be written to " + path.string());
    }
}

}  // namespace engine
