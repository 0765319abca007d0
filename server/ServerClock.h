#pragma once
// The server's own clock, which decides when "a new day" starts (UTC days). Tests
// move it: in-process through SetNow, and for a server process through a clock file
// (--clock-file) holding the Unix time in seconds, read again on every question.
#include <atomic>
#include <cstdint>
#include <string>

namespace qserver {

class ServerClock {
public:
    ServerClock() = default;
    explicit ServerClock(std::string clockFile) : file(std::move(clockFile)) {}

    // Seconds since the Unix epoch.
    std::int64_t Now() const;
    // Days since the Unix epoch (UTC).
    std::int64_t Today() const { return FloorDiv(Now(), 86400); }
    // The time as ISO 8601 text (the profile's lastLogin).
    std::string NowText() const;

    // Fixes the clock at `seconds` (tests); a negative value returns to the real clock.
    void SetNow(std::int64_t seconds) { fixed.store(seconds); }

private:
    static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    std::string file;
    std::atomic<std::int64_t> fixed{-1};
};

}  // namespace qserver
