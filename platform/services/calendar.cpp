/*
 * Formats times as UTC dates and checks text against the same YYYY-MM-DD form and the lengths of
 * the months.
 */
#include "platform/services/calendar.hpp"

#include <cstdio>

namespace wh {

std::string utcDate(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so time 0 gives 1970-01-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return text;
}

std::string todayUtc() { return utcDate(std::time(nullptr)); }

bool isCalendarDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    auto number = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // Checked before the month indexes DAYS below.
    if (month < 1 || month > 12 || day < 1) return false;
    // 2024-02-29 passes since 2024 divides by 4 and not by 100; 1900-02-29 fails since 1900 does
    // not divide by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace wh
