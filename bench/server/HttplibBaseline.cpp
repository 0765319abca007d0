// The baseline of the server benchmark: the smallest cpp-httplib + SQLite server that
// does what "SyncCrystal" does (one UPDATE of an account's crystals per request),
// with the same durability (WAL, synchronous=FULL) and TCP_NODELAY on (cpp-httplib
// leaves Nagle on by default, which alone would cost it tens of milliseconds a reply),
// as a fair reference for quelvar-server's throughput and latency.
//   server_baseline_httplib DB_FILE PORT_FILE ACCOUNTS
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

sqlite3* Open(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path, &db) != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(db, 15000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    return db;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DB_FILE PORT_FILE ACCOUNTS\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    sqlite3* setup = Open(path.c_str());
    if (!setup) return 1;
    sqlite3_exec(setup,
                 "CREATE TABLE IF NOT EXISTS accounts (uuid INTEGER PRIMARY KEY, crystal INTEGER NOT NULL DEFAULT 100);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    int accounts = std::stoi(argv[3]);
    for (int i = 1; i <= accounts; ++i) {
        std::string sql = "INSERT OR IGNORE INTO accounts (uuid) VALUES (" + std::to_string(i) + ")";
        sqlite3_exec(setup, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(setup, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(setup);

    httplib::Server server;
    // Accepted sockets inherit the listening socket's options.
    server.set_socket_options([](socket_t sock) {
        httplib::default_socket_options(sock);
        int yes = 1;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
    server.Post("/SyncCrystal", [&](const httplib::Request& req, httplib::Response& res) {
        // One connection per worker thread, as a minimal server would keep them.
        thread_local sqlite3* db = Open(path.c_str());
        thread_local sqlite3_stmt* update = [] {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "UPDATE accounts SET crystal = ?2 WHERE uuid = ?1", -1, &s, nullptr);
            return s;
        }();
        if (!req.has_param("uuid") || !req.has_param("crystal")) {
            res.set_content(R"({"ErrorCode":1})", "application/json");
            return;
        }
        sqlite3_bind_int64(update, 1, std::stoll(req.get_param_value("uuid")));
        sqlite3_bind_int64(update, 2, std::stoll(req.get_param_value("crystal")));
        int rc = sqlite3_step(update);
        sqlite3_reset(update);
        bool ok = rc == SQLITE_DONE && sqlite3_changes(db) == 1;
        res.set_content(ok ? R"({"ErrorCode":0})" : R"({"ErrorCode":1})", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    {
        std::ofstream(std::string(argv[2]) + ".tmp") << port << "\n";
    }
    std::rename((std::string(argv[2]) + ".tmp").c_str(), argv[2]);
    server.listen_after_bind();
    return 0;
}
