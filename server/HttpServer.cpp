/*
 * Accepts connections and runs each as a Session, a chain of callbacks that reads a header, then a
 * body, passes the form to a worker thread and writes the reply. Every pending step holds a
 * shared_ptr to its Session, so a connection lives as long as some step is outstanding and is
 * freed when none is left. Impl owns the options, handler, I/O context and worker pool that
 * sessions refer to. After a reply the chain either starts again at ReadHeader or closes the
 * socket.
 */
#include "server/HttpServer.h"

#include "server/AccessLog.h"

#include <utility>  // boost/asio/awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A header longer than this makes the parser fail with an error other than body_limit, so Fail
// answers 400.
constexpr std::size_t kHeaderLimit = 16 * 1024;

// The view points at string literals, so it stays valid after the return. A status not listed here
// is sent with an empty reason phrase.
std::string_view Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        default: return "";
    }
}

// One client connection, serving its requests one after another. It must be created by make_shared
// and begun with Start, because shared_from_this does not work inside the constructor. The
// options, handler, log and workers are references and have to outlive it.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const HttpOptions& options, const HttpServer::Handler& handler, AccessLog& log,
            asio::thread_pool& workers)
        : stream(std::move(socket)), options(options), handler(handler), log(log), workers(workers) {
        // Errors are dropped on purpose here: the client may already have gone, in which case peer
        // stays "-" and the first read reports the failure.
        beast::error_code ec;
        stream.socket().set_option(tcp::no_delay(true), ec);
        auto endpoint = stream.socket().remote_endpoint(ec);
        if (!ec) peer = endpoint.address().to_string();
    }

    void Start() {
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
    }

private:
    void ReadHeader() {
        // A parser handles a single message, so each request gets a new one. The buffer is kept,
        // since it may already hold the first bytes of the next request.
        parser.emplace();
        parser->header_limit(kHeaderLimit);
        parser->body_limit(options.bodyLimit);
        stream.expires_after(options.readTimeout);
        http::async_read_header(stream, buffer, *parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) return Fail(ec);
        // Taken once the header is in, so the idle wait between two requests does not count in the
        // logged duration.
        started = std::chrono::steady_clock::now();
        auto& request = parser->get();
        std::string_view target(request.target().data(), request.target().size());
        // Copied, because target points into the parser while path is needed until the reply is
        // logged. "/PostScore?a=1" becomes "PostScore"; without a "?", find returns npos and
        // substr keeps everything.
        path = std::string(target.substr(0, target.find('?')));
        if (!path.empty() && path.front() == '/') path.erase(0, 1);
        method = std::string(request.method_string());
        // The parser refuses a declared length over the limit only once it reads the
        // body; answering from the header alone spares reading (or waiting for) it.
        if (auto length = parser->content_length(); length && *length > options.bodyLimit) {
            return Answer({413, R"({"ErrorCode":1})"}, false);
        }
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            // The write only refers to the message, so the callback captures interim to keep it
            // alive until the write ends.
            auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
            http::async_write(stream, *interim, [self = shared_from_this(), interim](beast::error_code ec, std::size_t) {
                if (ec) return self->Fail(ec);
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRequest(ec); });
    }

    void OnRequest(beast::error_code ec) {
        if (ec) return Fail(ec);
        // Lifts the read deadline, so a slow handler does not cut the connection; Answer sets the
        // write deadline.
        stream.expires_never();
        auto& request = parser->get();
        std::string_view target(request.target().data(), request.target().size());
        std::size_t query = target.find('?');
        keepAlive = request.keep_alive();
        // Must be read before the body is moved into form below, or the log could show the wrong
        // size.
        bytesIn = request.body().size();
        std::string form;
        if (request.method() == http::verb::post) {
            form = std::move(request.body());
        } else if (request.method() == http::verb::get) {
            if (query != std::string_view::npos) form = std::string(target.substr(query + 1));
        } else {
            return Answer({405, R"({"ErrorCode":1})"}, keepAlive);
        }
        // The handler may block, so it runs off the I/O threads. No read or write is pending on
        // this session meanwhile, so the worker can read path without a lock.
        asio::post(workers, [self = shared_from_this(), form = std::move(form)] {
            HttpReply reply;
            try {
                reply = self->handler(self->path, form);
            } catch (const std::exception& e) {
                self->log.Note(std::string("request failed: ") + e.what());
                reply = {500, R"({"ErrorCode":1})"};
            }
            // Goes back to the connection's strand, since the stream may not be touched from a
            // worker thread.
            asio::post(self->stream.get_executor(),
                       [self, reply = std::move(reply)]() mutable { self->Answer(std::move(reply), self->keepAlive); });
        });
    }

    void Fail(beast::error_code ec) {
        // Must come before the category test: body_limit is in the same category and would
        // otherwise be answered with 400.
        if (ec == http::error::body_limit) return Answer({413, R"({"ErrorCode":1})"}, false);
        if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            return Answer({400, R"({"ErrorCode":1})"}, false);
        }
        // Time-out, reset or end of stream: nothing to answer.
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream.close();
    }

    // Logs and sends one reply, then starts the next request or closes. It also serves requests
    // that failed before their header was parsed, where method is still empty and is logged as
    // "-".
    void Answer(HttpReply reply, bool keep) {
        auto response = std::make_shared<http::response<http::string_body>>();
        response->result(static_cast<unsigned>(reply.status));
        response->reason(beast::string_view(Reason(reply.status).data(), Reason(reply.status).size()));
        response->version(11);
        response->set(http::field::server, "quelvar-server");
        response->set(http::field::content_type, "application/json");
        response->keep_alive(keep);
        response->body() = std::move(reply.body);
        // Sets Content-Length from the body, so it has to follow the body's assignment.
        response->prepare_payload();
        std::size_t bytesOut = response->body().size();
        long long micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
        log.Request(peer, method.empty() ? "-" : method, "/" + path, reply.status, bytesIn, bytesOut, micros);
        stream.expires_after(options.writeTimeout);
        http::async_write(stream, *response,
                          [self = shared_from_this(), response, keep](beast::error_code ec, std::size_t) {
                              if (ec || !keep) {
                                  beast::error_code ignored;
                                  self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                                  self->stream.close();
                                  return;
                              }
                              // Cleared so that a failure while reading the next header is not
                              // logged under this request's method and path.
                              self->method.clear();
                              self->path.clear();
                              self->bytesIn = 0;
                              self->ReadHeader();
                          });
    }

    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    const HttpOptions& options;
    const HttpServer::Handler& handler;
    AccessLog& log;
    asio::thread_pool& workers;
    std::string peer = "-";
    std::string method, path;
    bool keepAlive = true;
    std::size_t bytesIn = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace

// io is declared before acceptor and workers, so it is built first and destroyed after them; the
// acceptor needs it throughout its life.
struct HttpServer::Impl {
    HttpOptions options;
    Handler handler;
    AccessLog& log;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::thread_pool workers;

    Impl(const HttpOptions& o, Handler h, AccessLog& l)
        : options(o), handler(std::move(h)), log(l), workers(static_cast<std::size_t>(std::max(1, o.workers))) {}

    void Accept() {
        // Each connection gets its own strand, so its callbacks never overlap even with several
        // I/O threads. After a failed accept only the session is skipped, and the loop goes on.
        acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (!acceptor.is_open()) return;
            if (!ec) std::make_shared<Session>(std::move(socket), options, handler, log, workers)->Start();
            Accept();
        });
    }
};

HttpServer::HttpServer(const HttpOptions& options, Handler handler, AccessLog& log)
    : impl(std::make_unique<Impl>(options, std::move(handler), log)) {
    beast::error_code ec;
    auto address = asio::ip::make_address(options.address, ec);
    if (ec) throw std::runtime_error("not an address: " + options.address);
    tcp::endpoint endpoint(address, options.port);
    impl->acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it succeeded, so ec still holds the first error when
    // it is reported below.
    if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl->acceptor.bind(endpoint, ec);
    if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " +
                                 ec.message());
    }
    impl->Accept();
}

HttpServer::~HttpServer() {
    // The I/O loop is told to stop first; join then waits for handlers still running, which use
    // members of impl.
    Stop();
    impl->workers.join();
}

// Asks the bound socket and not the options, so a configured port of 0 gives the port the system
// chose.
std::uint16_t HttpServer::Port() const { return impl->acceptor.local_endpoint().port(); }

void HttpServer::Run() {
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread runs the loop too: with ioThreads at 2, one
    // extra thread is started.
    for (int i = 1; i < std::max(1, impl->options.ioThreads); ++i) threads.emplace_back([this] { impl->io.run(); });
    impl->io.run();
    for (auto& t : threads) t.join();
    impl->workers.join();
}

void HttpServer::Stop() {
    asio::post(impl->io, [this] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
    });
    impl->io.stop();
}

}  // namespace qserver
