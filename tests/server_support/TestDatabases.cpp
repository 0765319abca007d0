/*
 * Prepares one database for a test and removes it afterwards. For "sqlite" that is just a path in
 * the given folder; any other kind creates a new database in the cluster whose address ClusterUrl
 * reads. When no cluster is usable, the reason is kept, url stays empty and nothing is created. A
 * non-empty name tells the destructor that there is a database to drop.
 */
#include "tests/server_support/TestDatabases.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

#include <pqxx/pqxx>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace qtest {

namespace {
std::string ClusterUrl(std::string& why) {
    const char* dir = std::getenv("QUELVAR_TEST_PG_DIR");
    if (!dir) {
        why = "PostgreSQL tests need the cluster that ctest starts (QUELVAR_TEST_PG_DIR is not set)";
        return {};
    }
    std::ifstream in(std::string(dir) + "/url");
    std::string url;
    std::getline(in, url);
    if (url.empty()) {
        why = "PostgreSQL test cluster not started (no url in " + std::string(dir) + ")";
    } else if (url.rfind("unavailable", 0) == 0) {
        // A first line "unavailable: no initdb" becomes the reason "PostgreSQL unavailable: no
        // initdb", and the cleared url marks the failure.
        why = "PostgreSQL " + url;
        url.clear();
    }
    return url;
}
}  // namespace

TestDatabase::TestDatabase(const std::string& k, const TempFolder& folder) : kind(k) {
    if (kind == "sqlite") {
        url = (folder.Path() / "server.sqlite").string();
        return;
    }
    std::string base = ClusterUrl(unavailable);
    if (base.empty()) return;
    static std::atomic<int> serial{0};
    // The process id keeps parallel test programs apart, the serial the databases within one:
    // process 4321 makes qtest_4321_0, then qtest_4321_1.
    name = "qtest_" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    adminUrl = base + "/postgres";
    pqxx::connection admin(adminUrl);
    // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block.
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + name);  // a name of this test's own making
    url = base + "/" + name;
}

TestDatabase::~TestDatabase() {
    if (name.empty()) return;
    try {
        pqxx::connection admin(adminUrl);
        pqxx::nontransaction tx(admin);
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        tx.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster is removed with the test run anyway.
    }
}

std::unique_ptr<qserver::Database> TestDatabase::Open() const {
    if (kind == "sqlite") return std::make_unique<qserver::SqliteDatabase>(url);
    return std::make_unique<qserver::PostgresDatabase>(url);
}

}  // namespace qtest
