#pragma once
// SQLite storage: one file in WAL mode with synchronous=FULL, so an acknowledged
// write survives a crash of the process and of the machine.
//
// Writes are group-committed: every Write joins a queue that one writer thread
// drains into a single transaction, each write inside its own savepoint (a refused
// or failing write undoes only itself), and one COMMIT, one fsync, acknowledges the
// whole batch. Under load that turns N fsyncs into one; alone, a write costs one
// commit as before. Reads run on a pool of their own connections (WAL readers never
// wait for the writer).
//
// Several server processes may share one file: the writer's BEGIN IMMEDIATE waits
// for the file lock (busy time-out), so their batches take turns.
#include "server/SqlConnection.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace qserver {

class SqliteConnection;

class SqliteDatabase final : public Database {
public:
    // Opens (creating it and its folder if needed) and migrates the file. Throws SqlError.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;

    void Read(const std::function<void(SqlConnection&)>& work) override;
    bool Write(const std::function<bool(SqlConnection&)>& work) override;
    std::string_view Kind() const override { return "sqlite"; }
    std::string SchemaFingerprint() override;
    int SchemaVersion() override;

private:
    struct Job;
    std::unique_ptr<SqliteConnection> OpenConnection();
    void WriterLoop();
    void RunBatch(std::deque<Job*>& batch);

    std::string path;
    std::mutex readersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders;

    std::unique_ptr<SqliteConnection> writeConnection;
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::condition_variable batchDone;
    std::deque<Job*> queue;
    bool stopping = false;
    std::thread writer;
};

}  // namespace qserver
