#pragma once
// The tables of the SQLite backend and the migrations that build them.

#include <optional>
#include <string>

#include "storage/sqlite/sqlite_connection.h"

namespace homerig {

// Brings the schema of the database behind `connection` to the current version, each step in its
// own transaction together with its version number. A database from a newer server is refused,
// not touched. The version reached, or nullopt with `error` set (path names the file in it).
std::optional<int> migrate_schema(SqliteConnection& connection, const std::string& path,
                                  std::string& error);
// The same, stopping at version `up_to` (for tests: a database as an older server left it).
std::optional<int> migrate_schema(SqliteConnection& connection, const std::string& path,
                                  std::string& error, int up_to);

}  // namespace homerig
