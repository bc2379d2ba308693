#pragma once
// The one place that knows every storage backend: it reads a --db value and opens the backend it
// names. Everything below the assembly sees the Storage interface only.

#include <memory>
#include <string>
#include <string_view>

#include "storage/storage.h"

namespace homerig {

// Opens the database a --db value names ("sqlite:PATH", "sqlite::memory:" for a private database
// in memory, or "postgresql://..."), running schema migrations. nullptr with `error` set when it
// cannot.
std::unique_ptr<Storage> open_storage(std::string_view url, std::string& error);

}  // namespace homerig
