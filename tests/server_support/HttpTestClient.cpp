/*
 * Turns form posts and raw byte fragments into traffic on one loopback socket and cuts the
 * incoming stream back into single replies. The constructor connects at once; Post builds a
 * request, hands it to SendRaw and then waits in ReadResponse, which tests can also call directly.
 * All of them share fd, which is -1 while there is no connection, and pending, which holds
 * received bytes not yet consumed. Nothing here locks, so a client belongs to one thread at a
 * time. Failures come back as false or nullopt, and connecting again is left to the caller.
 */
#include "tests/server_support/HttpTestClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qtest {

// A failed connect does not throw: it leaves fd at -1, which Connected shows and which makes later
// sends and reads fail at once.
HttpTestClient::HttpTestClient(std::uint16_t p, int timeout) : port(p), timeoutMs(timeout) { Reconnect(); }

HttpTestClient::~HttpTestClient() { Close(); }

// Can be called repeatedly. Clearing pending matters for Reconnect: bytes left from the old
// connection would otherwise be parsed as the first reply on the new one.
void HttpTestClient::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    pending.clear();
}

bool HttpTestClient::Reconnect() {
    Close();
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us. The limit
    // applies to each socket call, not to a whole reply, and zero would mean no limit.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Close();
        return false;
    }
    return true;
}

bool HttpTestClient::SendRaw(std::string_view bytes) {
    if (fd < 0) return false;
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a closed peer an error return; without it SIGPIPE could end the whole
        // test process. send may take only part of the bytes, so the loop goes on with the rest.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<HttpResponse> HttpTestClient::ReadResponse() {
    if (fd < 0) return std::nullopt;
    auto fill = [&]() {
        char chunk[16384];
        ssize_t n;
        do {
            n = ::recv(fd, chunk, sizeof chunk, 0);
        } while (n < 0 && errno == EINTR);
        // Zero means the server closed the connection; a negative result is an error or the
        // time-out. Both end the read.
        if (n <= 0) return false;
        pending.append(chunk, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t headerEnd;
    // Looks in pending before receiving, since an earlier read may already have brought in this
    // reply's header.
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (!fill()) return std::nullopt;
    }
    std::string head = pending.substr(0, headerEnd);
    HttpResponse response;
    // "HTTP/1.1 200" is 12 characters with the status at positions 9 to 11, so a shorter head
    // could not be cut safely.
    if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) return std::nullopt;
    response.status = std::stoi(head.substr(9, 3));
    std::size_t length = 0;
    for (std::size_t pos = head.find("\r\n"); pos != std::string::npos; pos = head.find("\r\n", pos + 2)) {
        // The last header line has no line end left in head, so find returns npos; the count is
        // then huge and substr stops at the end of the string.
        std::string line = head.substr(pos + 2, head.find("\r\n", pos + 2) - pos - 2);
        for (auto& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Header names ignore case, hence the lowering above. The name with its colon is 15
        // characters, and stoul skips the space after it.
        if (line.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
    }
    pending.erase(0, headerEnd + 4);
    while (pending.size() < length) {
        if (!fill()) return std::nullopt;
    }
    response.body = pending.substr(0, length);
    // Removes only this reply; bytes of a following one stay in pending for the next call.
    pending.erase(0, length);
    return response;
}

std::optional<HttpResponse> HttpTestClient::Post(std::string_view path, std::string_view form) {
    std::string request = "POST /" + std::string(path) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: " +
                          std::to_string(form.size()) + "\r\n\r\n" + std::string(form);
    if (!SendRaw(request)) return std::nullopt;
    auto response = ReadResponse();
    // After a time-out the reply could still arrive late and be taken for the answer to the next
    // request, so the connection is dropped.
    if (!response) Close();
    return response;
}

// Only values are escaped. Names are copied as they are, so callers must pass names that need no
// escaping.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += name;
        out.push_back('=');
        // Unsigned, because a negative char would be invalid for isalnum and would index outside
        // hex. UTF-8 text is escaped byte by byte, so é becomes %C3%A9.
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
                out.push_back(static_cast<char>(c));
            } else if (c == ' ') {
                out.push_back('+');
            } else {
                out.push_back('%');
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
    }
    return out;
}

}  // namespace qtest
