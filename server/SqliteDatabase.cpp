/*
 * Runs SQL on SQLite, with reads and writes on separate connections. A read borrows an idle
 * connection or opens one. A write puts a Job on the queue and sleeps; the writer thread takes a
 * batch, runs it in one transaction and wakes the callers, who then pick up their own result or
 * exception. The queue mutex guards the queue, the stop flag and each job's done flag, and is
 * released while a batch runs.
 */
#include "server/SqliteDatabase.h"

#include "server/Schema.h"

#include <sqlite3.h>

#include <filesystem>
#include <unordered_map>

namespace qserver {

namespace {
// A batch larger than this waits for the next commit; it bounds one commit's latency.
constexpr std::size_t kMaxBatch = 512;
// Applies to every connection: a statement that meets a lock retries for up to 15 seconds before
// it fails as busy.
constexpr int kBusyTimeoutMs = 15000;
}  // namespace

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of the connection, so only one thread may use it
        // at a time. The reader pool and the single writer thread keep to that.
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and has to be
            // closed.
            std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close(db);
            throw SqlError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        Plain("PRAGMA journal_mode=WAL");
        Plain("PRAGMA synchronous=FULL");
    }
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    // For statements without parameters that are run once (pragmas, BEGIN, COMMIT).
    void Plain(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw SqlError(std::string(sql) + ": " + message);
        }
    }

    SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* stmt = Prepare(sql);
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::string name = "$" + std::to_string(i + 1);
            int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index == 0) continue;  // a parameter the statement does not use
            const SqlValue& v = params[i];
            if (auto* n = std::get_if<std::int64_t>(&v)) {
                sqlite3_bind_int64(stmt, index, *n);
            } else if (auto* s = std::get_if<std::string>(&v)) {
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend
                // on the caller's string.
                sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                sqlite3_bind_null(stmt, index);
            }
        }
        SqlResult result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            SqlRow row;
            int columns = sqlite3_column_count(stmt);
            row.values.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER: row.values.emplace_back(std::int64_t{sqlite3_column_int64(stmt, c)}); break;
                    case SQLITE_NULL: row.values.emplace_back(std::monostate{}); break;
                    default: {
                        // The text is fetched before its length, because sqlite3_column_text may
                        // convert the value (a float, say) and so change the byte count.
                        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.values.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(stmt, c)));
                    }
                }
            }
            result.rows.push_back(std::move(row));
        }
        bool writes = !sqlite3_stmt_readonly(stmt);
        // Resetting ends the statement's hold on its read snapshot and readies the cached
        // statement for its next use; clearing the bindings keeps old values from leaking into it.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) throw SqlError(std::string(sql) + ": " + sqlite3_errmsg(db));
        // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE, so after a
        // SELECT it would report an earlier statement's rows.
        if (writes) result.affected = sqlite3_changes64(db);
        return result;
    }

private:
    sqlite3_stmt* Prepare(std::string_view sql) {
        auto it = statements.find(std::string(sql));
        if (it != statements.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK) {
            throw SqlError(std::string(sql) + ": " + sqlite3_errmsg(db));
        }
        statements.emplace(std::string(sql), stmt);
        return stmt;
    }

    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

// One caller's write. It lives on the stack of Write, so the writer thread must not touch it once
// done is set and the queue mutex is released.
struct SqliteDatabase::Job {
    const std::function<bool(SqlConnection&)>* work = nullptr;
    bool kept = false;
    std::exception_ptr error;
    bool done = false;
};

SqliteDatabase::SqliteDatabase(const std::string& file) : path(file) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    writeConnection = OpenConnection();
    Migrate(*writeConnection, SqliteMigrations(), [&](bool begin) {
        writeConnection->Plain(begin ? "BEGIN IMMEDIATE" : "COMMIT");
    });
    // Started last: the thread uses the write connection, which until here belongs to the
    // migration.
    writer = std::thread([this] { WriterLoop(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    // The writer leaves its loop only when the queue is empty, so writes already queued are still
    // committed before join returns.
    queueChanged.notify_all();
    writer.join();
}

std::unique_ptr<SqliteConnection> SqliteDatabase::OpenConnection() { return std::make_unique<SqliteConnection>(path); }

void SqliteDatabase::Read(const std::function<void(SqlConnection&)>& work) {
    std::unique_ptr<SqliteConnection> connection;
    {
        std::lock_guard lock(readersMutex);
        if (!idleReaders.empty()) {
            connection = std::move(idleReaders.back());
            idleReaders.pop_back();
        }
    }
    if (!connection) connection = OpenConnection();
    // Puts the connection back in the pool even when the work throws. Declared after the
    // connection, it is destroyed first, while the pointer is still valid.
    struct GiveBack {
        SqliteDatabase* self;
        std::unique_ptr<SqliteConnection>& connection;
        ~GiveBack() {
            std::lock_guard lock(self->readersMutex);
            self->idleReaders.push_back(std::move(connection));
        }
    } giveBack{this, connection};
    work(*connection);
}

bool SqliteDatabase::Write(const std::function<bool(SqlConnection&)>& work) {
    Job job;
    job.work = &work;
    std::unique_lock lock(queueMutex);
    queue.push_back(&job);
    queueChanged.notify_one();
    // All waiting writers share this condition variable, so each checks its own job's flag after a
    // wake-up.
    batchDone.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
    return job.kept;
}

void SqliteDatabase::WriterLoop() {
    std::unique_lock lock(queueMutex);
    for (;;) {
        queueChanged.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and nothing left to write
        std::deque<Job*> batch;
        // With 1300 jobs waiting, successive batches take 512, 512 and 276.
        while (!queue.empty() && batch.size() < kMaxBatch) {
            batch.push_back(queue.front());
            queue.pop_front();
        }
        // Unlocked during the batch so that new writes can queue up; they form the next one.
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        for (Job* job : batch) job->done = true;
        batchDone.notify_all();
    }
}

void SqliteDatabase::RunBatch(std::deque<Job*>& batch) {
    SqliteConnection& db = *writeConnection;
    try {
        db.Plain("BEGIN IMMEDIATE");
    } catch (...) {
        // Without a transaction no job has run, so all of them fail with the same error.
        for (Job* job : batch) job->error = std::current_exception();
        return;
    }
    for (Job* job : batch) {
        try {
            db.Plain("SAVEPOINT job");
            job->kept = (*job->work)(db);
            // ROLLBACK TO undoes the changes but leaves the savepoint open, hence the RELEASE
            // after it in the refused case as well.
            db.Plain(job->kept ? "RELEASE job" : "ROLLBACK TO job; RELEASE job");
        } catch (...) {
            job->error = std::current_exception();
            job->kept = false;
            try {
                db.Plain("ROLLBACK TO job; RELEASE job");
            } catch (...) {
                // The transaction itself is gone (SQLite rolled it back); COMMIT reports it.
            }
        }
    }
    try {
        db.Plain("COMMIT");
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        try {
            db.Plain("ROLLBACK");
        } catch (...) {
        }
        // Nothing in the batch became durable, so this replaces the results of jobs that had
        // succeeded; their callers get the commit's exception.
        for (Job* job : batch) {
            job->kept = false;
            job->error = failure;
        }
    }
}

std::string SqliteDatabase::SchemaFingerprint() {
    std::string text;
    Read([&](SqlConnection& c) {
        // Sorting by name keeps the text independent of creation order; coalesce covers automatic
        // indexes, whose sql is NULL.
        for (const SqlRow& row : c.Exec("SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY name").rows) {
            text += row.Text(0) + " " + row.Text(1) + " " + row.Text(2) + "\n";
        }
    });
    return text;
}

int SqliteDatabase::SchemaVersion() {
    int version = 0;
    Read([&](SqlConnection& c) { version = CurrentSchemaVersion(c); });
    return version;
}

}  // namespace qserver
