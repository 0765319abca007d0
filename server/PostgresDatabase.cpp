/*
 * Runs SQL on PostgreSQL through libpqxx, with a pool of connections that grows on demand. Read
 * and Write take a connection, open a transaction object on it, point the connection's current at
 * that object and pass the connection to the caller's function, whose Exec calls then run inside
 * it. Guarded turns libpqxx errors into SqlError and marks connections that must not be used
 * again. The constructor brings the schema up to date before any other call can run.
 */
#include "server/PostgresDatabase.h"

#include "server/Schema.h"

#include <pqxx/pqxx>

#include <optional>
#include <unordered_map>

namespace qserver {

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : connection(url) {}

    // Statements run in the transaction of the current Read or Write.
    pqxx::transaction_base* current = nullptr;
    pqxx::connection connection;

    // Needs current to be set, so it may be called only from a function running under Read, Write
    // or a migration.
    SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params) override {
        const std::string& name = Prepared(sql);
        // Parameters travel as text, and PostgreSQL reads each one as the type its place in the
        // statement calls for. An empty optional is sent as NULL.
        std::vector<std::optional<std::string>> text;
        text.reserve(params.size());
        for (const SqlValue& v : params) {
            if (auto* n = std::get_if<std::int64_t>(&v)) {
                text.emplace_back(std::to_string(*n));
            } else if (auto* s = std::get_if<std::string>(&v)) {
                text.emplace_back(*s);
            } else {
                text.emplace_back(std::nullopt);
            }
        }
        pqxx::result r = current->exec_prepared(name, pqxx::prepare::make_dynamic_params(text));
        SqlResult result;
        result.affected = r.affected_rows();
        result.rows.reserve(r.size());
        for (const pqxx::row& row : r) {
            SqlRow out;
            out.values.reserve(row.size());
            for (const pqxx::field& f : row) {
                if (f.is_null()) {
                    out.values.emplace_back(std::monostate{});
                } else {
                    out.values.emplace_back(std::string(f.c_str(), f.size()));
                }
            }
            result.rows.push_back(std::move(out));
        }
        return result;
    }

private:
    // Prepares each distinct SQL text once per connection, as a prepared statement exists only in
    // the session that made it. Names count up from "q0", and entries are never removed, so none
    // repeats. The returned reference stays valid when the map grows, because unordered_map does
    // not move its elements.
    const std::string& Prepared(std::string_view sql) {
        auto it = names.find(std::string(sql));
        if (it != names.end()) return it->second;
        std::string name = "q" + std::to_string(names.size());
        connection.prepare(name, std::string(sql));
        return names.emplace(std::string(sql), std::move(name)).first->second;
    }

    std::unordered_map<std::string, std::string> names;
};

namespace {
// Any constant: servers starting together take this lock to migrate one at a time.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7395012)";

// Runs `body`, turning libpqxx's exceptions into SqlError. A broken connection is not
// given back to the pool.
template <class Body>
auto Guarded(Body&& body, bool& broken) {
    // Both specific types derive from pqxx::failure, so they must be caught ahead of it, or broken
    // would stay false. After an in_doubt_error it is unknown whether the commit took effect.
    // Exceptions of other types pass through unchanged.
    try {
        return body();
    } catch (const pqxx::broken_connection& e) {
        broken = true;
        throw SqlError(std::string("connection to PostgreSQL lost: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
        broken = true;
        throw SqlError(std::string("commit in doubt: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw SqlError(e.what());
    }
}
}  // namespace

PostgresDatabase::PostgresDatabase(std::string connectionUrl) : url(std::move(connectionUrl)) {
    auto c = Take();
    bool broken = false;
    Guarded(
        [&] {
            // Lives inside the lambda, so if Migrate throws, the open transaction is rolled back
            // while its connection still exists.
            std::optional<pqxx::work> work;
            Migrate(*c, PostgresMigrations(),
                    [&](bool begin) {
                        if (begin) {
                            // emplace destroys the previous, committed transaction before it opens
                            // the next one; a connection can have only one at a time.
                            work.emplace(c->connection);
                            c->current = &*work;
                        } else {
                            work->commit();
                            c->current = nullptr;
                        }
                    },
                    kMigrationLock);
            return 0;
        },
        broken);
    c->current = nullptr;
    GiveBack(std::move(c));
}

PostgresDatabase::~PostgresDatabase() = default;

// Hands out the connection returned last, or opens a new one when none is idle. The caller owns
// it, and destroying it instead of giving it back closes it.
std::unique_ptr<PostgresConnection> PostgresDatabase::Take() {
    {
        // The lock covers only the list: connecting happens after it is released, so a slow
        // connect does not hold up other threads.
        std::lock_guard lock(poolMutex);
        if (!idle.empty()) {
            auto c = std::move(idle.back());
            idle.pop_back();
            return c;
        }
    }
    try {
        return std::make_unique<PostgresConnection>(url);
    } catch (const pqxx::failure& e) {
        throw SqlError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
}

void PostgresDatabase::GiveBack(std::unique_ptr<PostgresConnection> c) {
    std::lock_guard lock(poolMutex);
    idle.push_back(std::move(c));
}

void PostgresDatabase::Read(const std::function<void(SqlConnection&)>& work) {
    auto c = Take();
    bool broken = false;
    Guarded(
        [&] {
            // A nontransaction sends no BEGIN, so every statement commits by itself and several
            // reads in one call do not share a snapshot.
            pqxx::nontransaction tx(c->connection);
            c->current = &tx;
            try {
                work(*c);
            } catch (...) {
                // Cleared before tx goes out of scope, so current never points at a destroyed
                // object.
                c->current = nullptr;
                throw;
            }
            c->current = nullptr;
            return 0;
        },
        broken);
    // Reached only on a normal return; an exception unwinds past it and closes the connection.
    if (!broken) GiveBack(std::move(c));
}

// Commits when work returns true and rolls back when it returns false, and returns the same value.
// An exception also rolls back, through the destructor of tx, and is passed on to the caller.
bool PostgresDatabase::Write(const std::function<bool(SqlConnection&)>& work) {
    auto c = Take();
    bool broken = false;
    bool kept = false;
    try {
        Guarded(
            [&] {
                pqxx::work tx(c->connection);
                c->current = &tx;
                kept = work(*c);
                if (kept) {
                    tx.commit();
                } else {
                    tx.abort();
                }
                c->current = nullptr;
                return 0;
            },
            broken);
    } catch (...) {
        // tx is already gone at this point, so its rollback has been issued and a connection that
        // is not broken can go back to the pool.
        c->current = nullptr;
        if (!broken) GiveBack(std::move(c));
        throw;
    }
    GiveBack(std::move(c));
    return kept;
}

std::int64_t PostgresDatabase::WriteStatement(std::string_view sql, const std::vector<SqlValue>& params) {
    // Autocommit: the statement is its own transaction, committed before the reply.
    std::int64_t affected = 0;
    Read([&](SqlConnection& c) { affected = c.Exec(sql, params).affected; });
    return affected;
}

std::string PostgresDatabase::SchemaFingerprint() {
    std::string text;
    Read([&](SqlConnection& c) {
        // The fixed sort order makes equal schemas give equal text. coalesce turns a missing
        // default into an empty string, so that column is never NULL.
        for (const SqlRow& row : c.Exec("SELECT table_name, column_name, data_type, coalesce(column_default, '') "
                                        "FROM information_schema.columns WHERE table_schema = 'public' "
                                        "ORDER BY table_name, column_name")
                                     .rows) {
            text += row.Text(0) + "." + row.Text(1) + " " + row.Text(2) + " " + row.Text(3) + "\n";
        }
        for (const SqlRow& row :
             c.Exec("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' ORDER BY indexname").rows) {
            text += row.Text(0) + " " + row.Text(1) + "\n";
        }
    });
    return text;
}

int PostgresDatabase::SchemaVersion() {
    int version = 0;
    Read([&](SqlConnection& c) { version = CurrentSchemaVersion(c); });
    return version;
}

}  // namespace qserver
