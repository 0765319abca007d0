/*
 * Writes timestamped lines to standard error or to a file opened for appending. Each line is built
 * in full before the mutex is taken, so threads wait for one another only during the write and
 * flush, and their lines do not interleave.
 */
#include "server/AccessLog.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace qserver {

namespace {
std::string Timestamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Paths come from the network: keep the log one line per request whatever they hold.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The cast keeps bytes from 0x80 up from counting as negative where char is signed, so UTF-8
    // passes unchanged. Space (0x20) is replaced too, since it separates the fields: "/a b" is
    // logged as "/a?b".
    for (char c : s) out.push_back(static_cast<unsigned char>(c) < 0x21 || c == 0x7F ? '?' : c);
    return out;
}
}  // namespace

AccessLog::AccessLog(const std::string& path) {
    if (path.empty() || path == "-") {
        out = stderr;
    } else {
        out = std::fopen(path.c_str(), "a");
        if (!out) throw std::runtime_error("cannot open the log file " + path);
        owned = true;
    }
}

AccessLog::~AccessLog() {
    // Standard error is borrowed, not owned, and stays open.
    if (owned) std::fclose(out);
}

void AccessLog::Request(std::string_view peer, std::string_view method, std::string_view path, int status,
                        std::size_t bytesIn, std::size_t bytesOut, long long micros) {
    std::string line = Timestamp() + " " + Printable(peer) + " " + Printable(method) + " " + Printable(path) + " " +
                       std::to_string(status) + " " + std::to_string(bytesIn) + " " + std::to_string(bytesOut) + " " +
                       std::to_string(micros) + "us\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

void AccessLog::Note(std::string_view text) {
    std::string line = Timestamp() + " [quelvar-server] " + std::string(text) + "\n";
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), out);
    std::fflush(out);
}

}  // namespace qserver
