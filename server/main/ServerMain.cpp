// quelvar-server: serves the game's endpoints until SIGINT or SIGTERM.
#include "server/AccessLog.h"
#include "server/AccountStore.h"
#include "server/GameApi.h"
#include "server/HttpServer.h"
#include "server/PostgresDatabase.h"
#include "server/RankIndex.h"
#include "server/ServerOptions.h"
#include "server/SqliteDatabase.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

constexpr std::chrono::seconds kRankRefresh{60};

// Many idle keep-alive clients each hold a descriptor; take what the system allows.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

std::unique_ptr<qserver::Database> OpenDatabase(const std::string& database) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return std::make_unique<qserver::PostgresDatabase>(database);
    }
    return std::make_unique<qserver::SqliteDatabase>(database);
}

// Names the database without a password that a URL may carry.
std::string DescribeDatabase(const std::string& database) {
    std::size_t scheme = database.find("://");
    std::size_t at = database.find('@');
    if (scheme == std::string::npos || at == std::string::npos) return database;
    return database.substr(0, scheme + 3) + "...@" + database.substr(at + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = qserver::ParseServerOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    RaiseDescriptorLimit();
    // SIGINT and SIGTERM are waited for on a thread of their own, which then stops the
    // server; they are blocked before any thread starts, so that every thread inherits
    // the mask and none of them is killed by the signal instead.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        qserver::AccessLog log(options->log);
        auto db = OpenDatabase(options->database);
        qserver::ServerClock clock(options->clockFile);
        qserver::AccountStore store(*db, clock);
        qserver::GameApi api(store);
        // Ranks: loaded now, then reloaded in the background, which also takes in the
        // scores that other server processes on a shared database accepted.
        qserver::RankIndex ranks;
        ranks.Refresh(*db);
        api.AttachRankIndex(&ranks);
        qserver::HttpServer server(
            options->http,
            [&](std::string_view path, std::string_view body) {
                auto form = qserver::Form::Parse(body);
                if (!form) return qserver::HttpReply{400, R"({"ErrorCode":1})"};
                qserver::ApiReply reply = api.Handle(path, *form);
                if (!reply.error.empty()) log.Note("storage failure: " + reply.error);
                return qserver::HttpReply{reply.status, std::move(reply.body)};
            },
            log);

        std::thread waiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            log.Note("stopping on signal " + std::to_string(received));
            server.Stop();
        });
        waiter.detach();

        log.Note("listening on " + options->http.address + ":" + std::to_string(server.Port()) + " with " +
                 std::string(db->Kind()) + " " + DescribeDatabase(options->database) + ", schema version " +
                 std::to_string(db->SchemaVersion()));
        if (!options->portFile.empty()) {
            std::string temp = options->portFile + ".tmp";
            { std::ofstream(temp) << server.Port() << "\n"; }
            std::rename(temp.c_str(), options->portFile.c_str());
        }
        std::cout << "quelvar-server listening on " << options->http.address << ":" << server.Port() << std::endl;
        std::atomic<bool> running{true};
        std::thread refresher([&] {
            auto next = std::chrono::steady_clock::now() + kRankRefresh;
            while (running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (std::chrono::steady_clock::now() < next) continue;
                try {
                    ranks.Refresh(*db);
                } catch (const std::exception& e) {
                    log.Note(std::string("rank refresh failed: ") + e.what());
                }
                next = std::chrono::steady_clock::now() + kRankRefresh;
            }
        });
        server.Run();
        running = false;
        refresher.join();
        log.Note("stopped");
    } catch (const std::exception& e) {
        std::cerr << "quelvar-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
