#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace wh {

// Dates as the daily game names them: YYYY-MM-DD in UTC, so that players everywhere share one day.
std::string utcDate(std::time_t when);
std::string todayUtc();
// A real date of the Gregorian calendar in that form ("2026-02-30" is not).
bool isCalendarDate(std::string_view text);

}  // namespace wh
