#pragma once
// The tables of the PostgreSQL backend and the migrations that build them: the same numbered steps
// as the SQLite backend's (storage/sqlite/sqlite_schema.cpp), in PostgreSQL's words, so that a
// database of either backend at one version holds the same tables and columns.

#include <optional>
#include <pqxx/connection>
#include <string>

namespace homerig {

// Brings the database to the current version under an advisory lock, re-reading the version
// inside it: of several servers starting at once, one migrates and the others wait for it and
// then find nothing to do. A database from a newer server is refused, not touched. The version
// reached, or nullopt with `error` set.
std::optional<int> migrate_pg_schema(pqxx::connection& connection, std::string& error);

}  // namespace homerig
