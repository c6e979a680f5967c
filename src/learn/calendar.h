// learn/calendar.h — the student's calendar: Taiwan's days, as dates, and moments typed in.
//
// Days are the memory model's day numbers (memory_model.h: taiwan_day), whole days since
// 1970-01-01 in Taiwan's time. A moment is typed as seconds since 1970 (UTC), as a date
// 「2027-01-04」 (noon in Taiwan), or as a date and time 「2027-01-04T08:30」 (Taiwan's time).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace learn {

int today();  // the day of the host's calendar clock (host::wall_seconds)
std::string date_text(int day);          // "2027-01-04"
std::string month_day_text(int day);     // "1/4"
int weekday(int day);                    // 0 Sunday … 6 Saturday
std::optional<std::int64_t> parse_moment(const std::string& text);

}  // namespace learn
