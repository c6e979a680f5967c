/*
 * Converts between day numbers and civil dates through std::chrono, and reads typed moments into
 * UTC seconds. Day numbers already count Taiwan's days, so only parse_moment() has to apply the
 * offset.
 */
#include "learn/calendar.h"

#include <chrono>
#include <cstdio>

#include "host/clock.h"
#include "learn/memory_model.h"

namespace learn {

namespace {
constexpr std::int64_t kTaiwanOffset = 8 * 3600;

std::chrono::year_month_day civil(int day) { return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}}; }
}  // namespace

int today() { return memory::taiwan_day(host::wall_seconds()); }

std::string date_text(int day) {
    const auto ymd = civil(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string month_day_text(int day) {
    const auto ymd = civil(day);
    return std::to_string(static_cast<unsigned>(ymd.month())) + "/" + std::to_string(static_cast<unsigned>(ymd.day()));
}

// Day 0, 1970-01-01, was a Thursday and gives 4.
int weekday(int day) { return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{std::chrono::days{day}}}.c_encoding()); }

std::optional<std::int64_t> parse_moment(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Digits alone are seconds, so "2027" is not a year. Twelve digits at most keep stoll() within
    // range.
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        if (text.size() > 12) return std::nullopt;
        return std::stoll(text);
    }
    int y = 0, m = 0, d = 0, hour = 12, minute = 0;
    char tail = 0;
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &m, &d, &hour, &minute, &tail);
    // Three fields are a date, five a date and time. Four means the minutes are missing, and six
    // that %c caught something after them.
    if (fields != 3 && fields != 5) return std::nullopt;
    // Refuses "2027-1-4" and a date with anything trailing.
    if (fields == 3 && text.size() != 10) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || y < 1970 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    const std::int64_t days = std::chrono::sys_days{ymd}.time_since_epoch().count();
    // "1970-01-02T08:30" gives 86400 + 30600 - 28800 = 88200.
    return days * 86400 + hour * 3600 + minute * 60 - kTaiwanOffset;
}

}  // namespace learn
