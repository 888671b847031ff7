#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace game {

// The sign-in compares calendar days on the device's clock, so moments are local wall-clock times
// with no zone.
using SignDateTime = std::chrono::local_seconds;

inline constexpr SignDateTime kEarliestSignDate{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

// "YYYY-MM-DDTHH:MM:SS": one form whatever the device's language, so a change of locale cannot make a
// stored moment unreadable.
std::string FormatSignDate(SignDateTime moment);

// Reads the fixed form and the date-time forms earlier releases stored: year first ("2023/05/14
// 23:00:00") or year last, month first unless the first number cannot be a month ("5/14/2023 11:00:00
// PM", "14.05.2023 23:00"), the time optional, with or without AM/PM. Text that is none of these is
// logged and read as the earliest date, as if nothing had been stored.
SignDateTime SignDateFromText(std::string_view text);

}  // namespace game
