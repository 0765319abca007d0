#pragma once
// A blocking HTTP/1.1 client over one keep-alive connection to 127.0.0.1, for the
// server tests: writes the request in one send (so Nagle never delays it), reads the
// reply by its Content-Length. Every read and write has a time-out, so a test
// cannot hang on a server that stops answering.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qtest {

struct HttpResponse {
    int status = 0;
    std::string body;
};

class HttpTestClient {
public:
    explicit HttpTestClient(std::uint16_t port, int timeoutMs = 30000);
    ~HttpTestClient();
    HttpTestClient(const HttpTestClient&) = delete;
    HttpTestClient& operator=(const HttpTestClient&) = delete;

    bool Connected() const { return fd >= 0; }
    // Connects again after the server closed the connection (or was restarted).
    bool Reconnect();
    // POSTs a form body; nullopt when the connection failed or closed before a reply.
    std::optional<HttpResponse> Post(std::string_view path, std::string_view form);
    // Sends raw bytes (partial requests, slow clients).
    bool SendRaw(std::string_view bytes);
    std::optional<HttpResponse> ReadResponse();
    void Close();

private:
    std::uint16_t port;
    int timeoutMs;
    int fd = -1;
    std::string pending;  // bytes read past the last reply
};

// application/x-www-form-urlencoded, space as "+".
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace qtest
