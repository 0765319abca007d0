#pragma once
// Wall-clock dates and times as the player sees them (local time, seconds),
// and their stored text form "YYYY-MM-DD HH:MM:SS": fixed width, the same in
// every language, and it sorts as it reads.
#include <chrono>
#include <string>
#include <string_view>

namespace quelvar {

using LocalDateTime = std::chrono::local_seconds;

// 0001-01-01 00:00:00, what a missing or empty stored date reads as.
inline constexpr LocalDateTime EARLIEST_DATE_TIME{
    std::chrono::local_days{std::chrono::year{1} / std::chrono::January / 1}};

LocalDateTime LocalNow();
std::string FormatLocalDateTime(LocalDateTime value);
// False (and `out` untouched) unless the text is a valid date and time in the
// form above, with nothing before or after it.
bool ParseLocalDateTime(std::string_view text, LocalDateTime& out);

}  // namespace quelvar
