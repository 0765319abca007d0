#pragma once
// The two storage engines the server tests run against. SQLite: a file in a temp
// folder. PostgreSQL: a fresh database in the test cluster that pg-cluster.sh
// started (ctest runs it as a fixture); when that cluster could not start outside
// CI, the test is skipped with the reason.
#include "server/SqlConnection.h"
#include "tests/server_support/ServerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qtest {

class TestDatabase {
public:
    // `kind` is "sqlite" or "postgresql". Check Available() first.
    TestDatabase(const std::string& kind, const TempFolder& folder);
    ~TestDatabase();

    bool Available() const { return unavailable.empty(); }
    const std::string& WhyUnavailable() const { return unavailable; }
    // What quelvar-server's --database takes.
    const std::string& Url() const { return url; }
    std::unique_ptr<qserver::Database> Open() const;

private:
    std::string kind, url, unavailable, adminUrl, name;
};

// Both engines as gtest parameters, named after them.
inline auto AllDatabases() { return ::testing::Values(std::string("sqlite"), std::string("postgresql")); }
inline std::string DatabaseName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace qtest

#define QTEST_REQUIRE_DATABASE(db) \
    if (!(db).Available()) GTEST_SKIP() << (db).WhyUnavailable()
