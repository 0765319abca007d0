/*
 * Answers the current time from the first source that has one: the fixed value, the clock file,
 * then the system clock.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <ctime>
#include <fstream>

namespace qserver {

std::int64_t ServerClock::Now() const {
    std::int64_t f = fixed.load();
    if (f >= 0) return f;
    if (!file.empty()) {
        std::ifstream in(file);
        std::int64_t seconds = 0;
        // A missing or unreadable file, or one not starting with a number, falls through to the
        // system clock.
        if (in >> seconds) return seconds;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string ServerClock::NowText() const {
    std::time_t t = static_cast<std::time_t>(Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace qserver
