#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Level analytics and haptic pulses of a desktop run, one JSON object per line appended to
// analytics.jsonl in the data folder: {"event", "level" (as the game passed it), "scene" (the
// active scene's name), "frame"}. The file is only ever appended to, so whatever is in it already
// (even a broken line) costs the game nothing.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsLog(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void StartLevel(const std::string& level) { Append("startLevel", &level); }
    void FinishLevel(const std::string& level) { Append("finishLevel", &level); }
    void FailLevel(const std::string& level) { Append("failLevel", &level); }
    // A named event with whole-number parameters, recorded under "params".
    void Event(const std::string& name, const std::map<std::string, int>& params);
    // The one default vibration; a desktop has nothing to shake, so it is logged and recorded.
    void HapticPulse();

    std::filesystem::path file() const { return folder_ / kFileName; }

private:
    void Append(std::string_view event, const std::string* level,
                const std::map<std::string, int>* params = nullptr);

    std::filesystem::path folder_;
    bool warned_ = false;
};

}  // namespace engine
