#pragma once

#include <string>

#include "engine/core/log.hpp"

namespace game {

// The host's debug log; on the desktop it is the game's own log.
struct LogUtil {
    static void Debug(const std::string& message) { engine::Log::Info(message); }
};

}  // namespace game
