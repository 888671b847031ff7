#pragma once

#include <string>
#include <vector>

#include "backend/store/connection.hpp"

namespace backend::store {

// Brings the schema up to the newest version, one migration at a time, each in its own
// transaction with its version. Returns the version it left. A database written by a newer server
// (a version this one does not know) is refused rather than guessed at.
int Migrate(Connection& connection, bool postgres);

// The newest schema version this server knows.
int NewestSchemaVersion();

}  // namespace backend::store
