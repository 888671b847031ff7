#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/store/connection.hpp"

namespace backend::store {

// Brings the schema up to the newest version, one migration at a time, each in its own
// transaction with its version. Returns the version it left. A database written by a newer server
// (a version this one does not know) is refused rather than guessed at.
int Migrate(Connection& connection, bool postgres);

// Clearers ÷ players (players > 0) divided in single precision, as the game divides and compares
// rates, and widened: the band limits rely on exactly this form.
double ClearerRate(int64_t players, int64_t clearers);

// The newest schema version this server knows.
int NewestSchemaVersion();

}  // namespace backend::store
