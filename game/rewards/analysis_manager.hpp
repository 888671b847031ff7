#pragma once

#include <map>
#include <string>

namespace game {

// Level analytics for the host. Stage names arrive as the callers build them ("lvl" + scene at
// the start, "lvl " + scene at a finish or a fail); without a host they are only logged.
class AnalysisManager {
public:
    static void StartLevel(const std::string& level);
    static void FinishLevel(const std::string& level);
    static void FailLevel(const std::string& level);
    // An engine analytics event with whole-number parameters.
    static void SendEvent(const std::string& name, const std::map<std::string, int>& params);
};

}  // namespace game
