#pragma once

#include <nlohmann/json.hpp>

#include "game/online/online_connection.hpp"

namespace game {

// A user record as the server sends it; fields of the wrong type read as their defaults.
OnlineUser UserFromJson(const nlohmann::json& user);

}  // namespace game
