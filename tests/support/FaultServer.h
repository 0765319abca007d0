#pragma once
// A small HTTP server inside a test, on a free port of 127.0.0.1, that
// answers every request the same chosen way: properly, or with one of the
// faults a real server or network shows. It records the requests it read.
//
//     FaultServer server(FaultServer::Fault::Http500);
//     url = server.BaseUrl() + "PostScore";
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class FaultServer {
public:
    enum class Fault {
        None,        // 200 with the body given
        Refuse,      // nothing listens on the port: connections are refused
        Stall,       // reads the request, never answers
        Truncate,    // announces a longer body than it sends, then closes
        NotJson,     // 200 with an HTML page
        Http500,     // 500 Internal Server Error
        ErrorCode2,  // 200 with {"ErrorCode":2}
    };
    struct Received {
        std::string requestLine;
        std::string body;
    };

    explicit FaultServer(Fault fault, std::string body = "{\"ErrorCode\":0}");
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    int Port() const { return port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::vector<Received> Requests() const;
    static const char* Name(Fault fault);

private:
    void Serve();
    void Handle(int connection);

    Fault fault;
    std::string body;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Received> received;
    std::vector<int> held;  // stalled connections, closed at the end
    std::thread thread;
};

}  // namespace qv::test
