#pragma once
// The HTTP/1.1 front of the server: asynchronous, so a client that sends one byte a
// second holds only its own socket and timer, never a thread. Each complete request
// is handed to a pool of worker threads (the handler may block on storage); its
// reply is written back on the connection's own strand.
//
// Per connection: TCP_NODELAY, keep-alive, one read time-out covering a whole request
// (also the idle time between requests) and one write time-out. A request whose body
// would pass the limit is answered 413 as soon as its header says so (or, for a
// chunked body, when the limit is passed), and the connection is closed. A request
// that is not valid HTTP gets 400. "Expect: 100-continue" is answered before the body
// is read.
//
// Boost.Asio/Beast stay inside HttpServer.cpp.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qserver {

class AccessLog;

struct HttpReply {
    int status = 200;
    std::string body;  // JSON
};

struct HttpOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 9002;  // 0: any free port (see HttpServer::Port)
    std::size_t bodyLimit = 1 << 20;
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
    int ioThreads = 2;
    int workers = 64;
};

class HttpServer {
public:
    // `path` is the request target's path without its leading "/"; `form` is the POST
    // body, or the query string of a GET.
    using Handler = std::function<HttpReply(std::string_view path, std::string_view form)>;

    // Binds and listens at once (throws std::runtime_error when it cannot).
    HttpServer(const HttpOptions& options, Handler handler, AccessLog& log);
    ~HttpServer();

    std::uint16_t Port() const;
    // Serves until Stop; returns when every thread has ended.
    void Run();
    // Safe from any thread and from a signal-handling callback.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace qserver
