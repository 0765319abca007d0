#pragma once
// What the game's request layer asks of an HTTP transport: start a transfer,
// let it progress once per frame, read its outcome, and let it go.
//
//     TransferId id = transport.Start({.method = "POST", .url = url, .body = form, ...});
//     ... each frame: transport.Poll();                 (the HttpPoller does this)
//     const HttpResult* r = transport.Result(id);       (Status() InFlight until it ends)
//     transport.Release(id);                            (cancels it if still in flight)
//
// Nothing here blocks: Start only queues, Poll only does the work that is
// ready. Every transfer ends, at the latest, when its time-out has passed:
// it then fails like any other transport error.
#include <cstdint>
#include <string>

namespace qv {

using TransferId = std::uint64_t;

struct HttpRequestSpec {
    std::string method;       // "POST" or "GET"
    std::string url;          // the full address (a GET carries its query)
    std::string body;         // POST: the encoded form
    std::string contentType;  // POST: the body's media type
    int timeoutMs = 60000;    // the whole transfer, connection included
};

enum class TransferStatus { InFlight, Completed, Failed };

struct HttpResult {
    TransferStatus status = TransferStatus::InFlight;
    long httpCode = 0;   // the reply's status line (0 when none arrived)
    std::string body;    // the reply body once completed
    std::string error;   // the transport's error text once failed
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual TransferId Start(HttpRequestSpec spec) = 0;
    // Moves every transfer on as far as it can go without waiting.
    virtual void Poll() = 0;
    // Null for an id that is unknown or released.
    virtual const HttpResult* Result(TransferId id) const = 0;
    virtual void Release(TransferId id) = 0;
    virtual std::size_t InFlightCount() const = 0;
};

}  // namespace qv
