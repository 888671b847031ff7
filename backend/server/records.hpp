#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/store/store.hpp"

namespace backend::server {

// "2026-12-25T23:10:04.123Z" for milliseconds since 1970 in UTC.
std::string IsoDate(int64_t ms);

// Whole days from 1 January 2017 to the local date of the moment given (seconds since 1970).
int64_t DaysFromBase(int64_t unixSeconds);
// The same from a civil date, for tests.
int64_t DaysFromBase(int year, int month, int day);

// A stage record as the game's loader reads it. The layout and the solution were written by the
// server after validation, so their JSON text goes into the answer as it is.
void AppendStage(std::string& out, const store::Stage& stage);
std::string StageJson(const store::Stage& stage);
std::string StageListJson(const std::vector<store::Stage>& stages);

// A user record, with its session token when one was just made.
std::string UserJson(const store::User& user, const std::string& sessionToken = {});

}  // namespace backend::server
