#pragma once
// The small SQL surface the account store is written against, so that one set of
// statements serves SQLite and PostgreSQL. Statements use $1, $2, ... placeholders
// (both engines accept them) and every value travels as a bound parameter: no text
// from a request is ever pasted into a statement.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qserver {

// NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;

struct SqlRow {
    std::vector<SqlValue> values;
    std::int64_t Int(std::size_t i) const;
    std::string Text(std::size_t i) const;
};

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t affected = 0;  // rows changed by an INSERT, UPDATE or DELETE
};

// A database failure (lost connection, disk full, constraint the caller did not expect).
// The request that met it is answered with a server error and nothing it started stays.
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement. The statement text is a constant of the caller (it is cached
    // as a prepared statement under that text).
    virtual SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
};

// A storage engine: hands out connections for reads and runs writes as transactions.
// Write: `work` runs inside a transaction; returning false undoes what it did (the
// caller's refusal, e.g. a price not covered); an exception undoes it too and
// propagates. Write returns only once the transaction is durable.
class Database {
public:
    virtual ~Database() = default;
    virtual void Read(const std::function<void(SqlConnection&)>& work) = 0;
    virtual bool Write(const std::function<bool(SqlConnection&)>& work) = 0;
    // One statement on its own, durable on return; the rows it changed. The engine may
    // spare it the transaction of a Write (one round trip instead of three).
    virtual std::int64_t WriteStatement(std::string_view sql, const std::vector<SqlValue>& params) {
        std::int64_t affected = 0;
        Write([&](SqlConnection& c) {
            affected = c.Exec(sql, params).affected;
            return true;
        });
        return affected;
    }
    // "sqlite" or "postgresql".
    virtual std::string_view Kind() const = 0;
    // The schema's tables and columns as text, to prove that no request changed it.
    virtual std::string SchemaFingerprint() = 0;
    virtual int SchemaVersion() = 0;
};

}  // namespace qserver
