/*
 * Answers HTTP requests on a loopback port with the reply or fault chosen at construction. The
 * constructor opens the listener and starts a thread in Serve, which accepts one connection at a
 * time and passes it to Handle. Handle reads the request, records it and then acts on the fault.
 * The mutex guards the recorded requests, since the test reads them while the thread adds more.
 * The destructor sets stopping and joins the thread before it closes any descriptor.
 */
#include "tests/support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace qv::test {
namespace {
// Returns the listening descriptor and sets port, or returns -1 and leaves port as it was.
int OpenListener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    // The bind asked for port 0, so the number really assigned has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // Without MSG_NOSIGNAL, a client that closed early would end the test program with
        // SIGPIPE. send may take only part of the data, hence the loop.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string Reply(const char* status, const std::string& contentType, const std::string& body) {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}
}  // namespace

FaultServer::FaultServer(Fault f, std::string replyBody) : fault(f), body(std::move(replyBody)) {
    listener = OpenListener(port);
    // Opening and closing a listener gives a port number to refuse on. No thread starts, so
    // Requests() stays empty.
    if (fault == Fault::Refuse) {
        // The port was free a moment ago and nothing listens on it now.
        ::close(listener);
        listener = -1;
        return;
    }
    thread = std::thread([this] { Serve(); });
}

FaultServer::~FaultServer() {
    stopping = true;
    // held is used without a lock by the thread, so it may be read here only after the join.
    if (thread.joinable()) thread.join();
    if (listener >= 0) ::close(listener);
    for (int fd : held) ::close(fd);
}

std::vector<FaultServer::Received> FaultServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

const char* FaultServer::Name(Fault fault) {
    switch (fault) {
        case Fault::None: return "none";
        case Fault::Refuse: return "refuse";
        case Fault::Stall: return "stall";
        case Fault::Truncate: return "truncate";
        case Fault::NotJson: return "not JSON";
        case Fault::Http500: return "HTTP 500";
        case Fault::ErrorCode2: return "ErrorCode 2";
    }
    return "?";
}

void FaultServer::Serve() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // The 20 ms limit lets the loop look at stopping again even when nobody connects.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) continue;
        Handle(connection);
    }
}

void FaultServer::Handle(int connection) {
    // Reads the head and as much body as it announces (a short wait for each part).
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    // idle is not reset when data arrives, so a request may cost 100 waits of 20 ms, 2 s in all,
    // before it is handled as it stands.
    for (int idle = 0; idle < 100 && !stopping;) {
        // The 4 is the blank line's "\r\n\r\n". With headEnd at 34 and an announced body of 5
        // bytes, reading ends at 34 + 4 + 5 = 43 bytes.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 20) <= 0) {
            ++idle;
            continue;
        }
        char buffer[4096];
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        // The search covers all data so far, so a blank line split over two reads is still found.
        // Without a length header wanted stays 0 and the request ends with its head.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string head = data.substr(0, headEnd);
            for (const char* name : {"Content-Length: ", "content-length: "}) {
                std::size_t at = head.find(name);
                if (at != std::string::npos) wanted = std::stoul(head.substr(at + std::strlen(name)));
            }
        }
    }
    {
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // Requests().
        std::lock_guard<std::mutex> lock(mutex);
        Received request;
        request.requestLine = data.substr(0, data.find("\r\n"));
        if (headEnd != std::string::npos) request.body = data.substr(headEnd + 4);
        received.push_back(std::move(request));
    }
    switch (fault) {
        case Fault::None: SendAll(connection, Reply("200 OK", "application/json", body)); break;
        // Returns without closing: the client must see an open, silent connection, not an end of
        // file. The destructor closes it.
        case Fault::Stall: held.push_back(connection); return;
        case Fault::Truncate:
            // The body sent is 36 bytes long where the head announces 400, so the close comes in
            // the middle of the JSON.
            SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n"
                                "Connection: close\r\n\r\n{\"ErrorCode\":0,\"playerData\":{\"uuid\":");
            break;
        case Fault::NotJson: SendAll(connection, Reply("200 OK", "text/html", "<html><body>gateway</body></html>")); break;
        case Fault::Http500: SendAll(connection, Reply("500 Internal Server Error", "text/plain", "boom")); break;
        case Fault::ErrorCode2: SendAll(connection, Reply("200 OK", "application/json", "{\"ErrorCode\":2}")); break;
        case Fault::Refuse: break;
    }
    ::close(connection);
}

}  // namespace qv::test
