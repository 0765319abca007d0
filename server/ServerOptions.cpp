/*
 * Turns the command line into a ServerOptions value. Defaults are put in place first, CLI11 then
 * overwrites the fields it was bound to, and the time-outs are converted last, once parsing has
 * succeeded.
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>

namespace qserver {

std::string DefaultDatabasePath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/Quelvar/quelvar/server.sqlite; with neither variable the path is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local/share";
    } else {
        base = ".";
    }
    return (base / "Quelvar" / "quelvar" / "server.sqlite").string();
}

std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, int& exitCode) {
    ServerOptions o;
    // Must be set before the options are registered, since capture_default_str records the value
    // held at that moment for the help text.
    o.database = DefaultDatabasePath();
    CLI::App app{"quelvar-server: the Quelvar game server (HTTP, SQLite or PostgreSQL)"};
    app.add_option("--address", o.http.address, "Address to listen on")->capture_default_str();
    app.add_option("--port", o.http.port, "Port to listen on (0: any free port)")->capture_default_str();
    app.add_option("--database", o.database, "SQLite file, or a postgresql://user@host:port/db URL")
        ->capture_default_str();
    app.add_option("--body-limit", o.http.bodyLimit, "Largest request body in bytes (413 above it)")
        ->capture_default_str()
        ->check(CLI::Range(std::size_t{1024}, std::size_t{1} << 30));
    app.add_option("--log", o.log, "Access log file ('-': standard error)")->capture_default_str();
    // The options bind to plain millisecond counts, which start from the HttpOptions defaults, so
    // leaving an option out keeps its default through the conversion back below.
    std::int64_t readMs = o.http.readTimeout.count(), writeMs = o.http.writeTimeout.count();
    app.add_option("--read-timeout-ms", readMs, "Time allowed to send one request (and idle time between requests)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--write-timeout-ms", writeMs, "Time allowed to take one reply")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--io-threads", o.http.ioThreads, "Network threads")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--workers", o.http.workers, "Request threads (requests handled at once)")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.add_option("--clock-file", o.clockFile, "Read the time (Unix seconds) from this file (for tests)");
    app.add_option("--port-file", o.portFile, "Write the port listened on to this file once listening");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too; exit prints the matching text and gives 0 for
        // help, nonzero for a real error.
        exitCode = app.exit(e);
        return std::nullopt;
    }
    o.http.readTimeout = std::chrono::milliseconds(readMs);
    o.http.writeTimeout = std::chrono::milliseconds(writeMs);
    return o;
}

}  // namespace qserver
