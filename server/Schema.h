#pragma once
// Schema versions. Each migration moves the schema from version i to i + 1; a new
// column or index is a new migration appended to its list, never an edit of an old
// one, so a database of any earlier version is brought forward on start.
#include "server/SqlConnection.h"

#include <functional>
#include <span>
#include <string_view>

namespace qserver {

// One migration: its statements, run in order inside the migrating transaction.
using Migration = std::vector<std::string_view>;

std::span<const Migration> SqliteMigrations();
std::span<const Migration> PostgresMigrations();

// The version recorded in the database; 0 for an empty database.
int CurrentSchemaVersion(SqlConnection& c);

// Brings the schema to the last version inside one transaction (`transaction(true)`
// begins it, `transaction(false)` commits it). `lockSql`, when given, runs first in the
// transaction so that servers starting together migrate one after the other.
void Migrate(SqlConnection& c, std::span<const Migration> migrations, const std::function<void(bool)>& transaction,
             std::string_view lockSql = {});

}  // namespace qserver
