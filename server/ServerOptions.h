#pragma once
// The command line of quelvar-server (see --help).
#include "server/HttpServer.h"

#include <optional>
#include <string>

namespace qserver {

struct ServerOptions {
    HttpOptions http;
    // A file path (SQLite) or a postgresql://... URL.
    std::string database;
    std::string log = "-";
    std::string clockFile;
    std::string portFile;
};

// The SQLite file in the user's data folder: $XDG_DATA_HOME/Quelvar/quelvar/server.sqlite.
std::string DefaultDatabasePath();

// Parses argv; on --help or an error prints to stdout/stderr and returns the exit code.
std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, int& exitCode);

}  // namespace qserver
