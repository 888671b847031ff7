#pragma once

#include <memory>
#include <string>

#include "backend/store/connection.hpp"

namespace backend::store {

// Connects with a libpq connection URI ("postgresql://host:port/db?user=…").
std::unique_ptr<Connection> OpenPostgres(const std::string& uri);

}  // namespace backend::store
