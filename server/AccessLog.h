#pragma once
// One line per answered request:
//   2026-12-24T21:00:00Z 127.0.0.1 POST /SyncCrystal 200 31 17 412us
// (time, peer, method, path, status, request body bytes, reply bytes, handling time).
// The query string and the body are never written: they can carry the account secret.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace qserver {

class AccessLog {
public:
    // `path` empty or "-": standard error. Throws std::runtime_error when the file cannot be opened.
    explicit AccessLog(const std::string& path);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Request(std::string_view peer, std::string_view method, std::string_view path, int status,
                 std::size_t bytesIn, std::size_t bytesOut, long long micros);
    // A server event (start, stop, storage failure).
    void Note(std::string_view text);

private:
    std::mutex mutex;
    std::FILE* out = nullptr;
    bool owned = false;
};

}  // namespace qserver
