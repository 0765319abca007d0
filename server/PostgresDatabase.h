#pragma once
// PostgreSQL storage through libpqxx, for several server processes sharing one
// database. Each request takes a connection from a pool (opened on demand, kept for
// reuse; a broken one is dropped); a write is one transaction that commits before
// Write returns. Concurrent writes to one account are safe because every change is
// a single conditional statement (row locks, re-checked after a wait).
#include "server/SqlConnection.h"

#include <memory>
#include <mutex>
#include <vector>

namespace qserver {

class PostgresConnection;

class PostgresDatabase final : public Database {
public:
    // `url`: a postgresql://... connection string. Migrates the schema. Throws SqlError.
    explicit PostgresDatabase(std::string url);
    ~PostgresDatabase() override;

    void Read(const std::function<void(SqlConnection&)>& work) override;
    bool Write(const std::function<bool(SqlConnection&)>& work) override;
    std::int64_t WriteStatement(std::string_view sql, const std::vector<SqlValue>& params) override;
    std::string_view Kind() const override { return "postgresql"; }
    std::string SchemaFingerprint() override;
    int SchemaVersion() override;

private:
    std::unique_ptr<PostgresConnection> Take();
    void GiveBack(std::unique_ptr<PostgresConnection> c);

    std::string url;
    std::mutex poolMutex;
    std::vector<std::unique_ptr<PostgresConnection>> idle;
};

}  // namespace qserver
