/*
 * Reads the local clock and converts date-times to and from their fixed-width text. Formatting and
 * parsing must keep to the same layout, or stored dates would no longer read back.
 */
#include "game/profile/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace quelvar {

using namespace std::chrono;

LocalDateTime LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                   static_cast<unsigned>(local.tm_mday)};
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::string FormatLocalDateTime(LocalDateTime value) {
    // Rounds down, not towards zero, so the time of day is never negative: one hour before 1970
    // gives 1969-12-31 and 23:00:00.
    local_days day = floor<days>(value);
    year_month_day date{day};
    hh_mm_ss<seconds> time{value - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

bool ParseLocalDateTime(std::string_view text, LocalDateTime& out) {
    // Exactly "YYYY-MM-DD HH:MM:SS": check the shape before reading numbers.
    constexpr std::string_view SHAPE = "dddd-dd-dd dd:dd:dd";
    if (text.size() != SHAPE.size()) return false;
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (SHAPE[i] == 'd' ? !digit : text[i] != SHAPE[i]) return false;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // The positions follow the shape checked above: in "2024-03-09 18:05:00", number(5, 2) reads
    // 3.
    year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                        day{static_cast<unsigned>(number(8, 2))}};
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The shape alone lets through 2023-02-29 or 24:00:00; both are refused here, before `out` is
    // written.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
    out = local_days{date} + hours{hour} + minutes{minute} + seconds{second};
    return true;
}

}  // namespace quelvar
