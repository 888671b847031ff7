#pragma once

#include <memory>
#include <string>

#include "backend/store/connection.hpp"

namespace backend::store {

// Opens (creating) the SQLite file: WAL, foreign keys on, a busy timeout for other processes.
std::unique_ptr<Connection> OpenSqlite(const std::string& path);

}  // namespace backend::store
