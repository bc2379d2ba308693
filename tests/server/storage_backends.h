#pragma once
// The storage backends the storage tests run on, each opened through the factory the server
// uses. A backend added to the server gets a row here, and every storage test then runs on it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "open_storage.h"
#ifdef HOMERIG_TEST_POSTGRES
#include "throwaway_postgres.h"
#endif

namespace homerig {

struct StorageBackend {
  const char* name;  // a test-name suffix: letters and digits only
  // A fresh, empty database; dir is a folder of the test's own.
  std::function<std::unique_ptr<Storage>(const std::filesystem::path& dir, std::string& error)>
      open;
  // The --db address of a fresh database that several storages (several server instances) may
  // open at once; empty for a backend whose databases are private to one storage.
  std::function<std::string(const std::filesystem::path& dir, std::string& error)> shared = {};
};

#ifdef HOMERIG_TEST_POSTGRES
// A fresh database in the program's one throwaway PostgreSQL server.
inline std::string throwaway_postgres_url(std::string& error) {
  auto* server = ThrowawayPostgres::get(error);
  return server == nullptr ? "" : server->fresh_database(error);
}
inline std::unique_ptr<Storage> open_throwaway_postgres(std::string& error) {
  const std::string url = throwaway_postgres_url(error);
  return url.empty() ? nullptr : open_storage(url, error);
}
#endif

// The tests built with HOMERIG_TEST_POSTGRES (the program test_server_postgres, run whole as one
// test so that it starts one PostgreSQL server) run on PostgreSQL; the others on SQLite.
inline const StorageBackend kStorageBackends[] = {
#ifdef HOMERIG_TEST_POSTGRES
    {"Postgres",
     [](const std::filesystem::path&, std::string& error) {
       return open_throwaway_postgres(error);
     },
     [](const std::filesystem::path&, std::string& error) {
       return throwaway_postgres_url(error);
     }},
#else
    {"SqliteInMemory", [](const std::filesystem::path&,
                          std::string& error) { return open_storage("sqlite::memory:", error); }},
    {"SqliteFile",
     [](const std::filesystem::path& dir, std::string& error) {
       return open_storage("sqlite:" + (dir / "storage.db").string(), error);
     },
     [](const std::filesystem::path& dir, std::string&) {
       return "sqlite:" + (dir / "shared.db").string();
     }},
#endif
};

// The handler tests run on the first row of the table: one database of each backend's kind.
inline const StorageBackend kHandlerBackends[] = {kStorageBackends[0]};

// The test-name suffix of a backend, for INSTANTIATE_TEST_SUITE_P.
inline std::string storage_backend_name(const ::testing::TestParamInfo<StorageBackend>& info) {
  return info.param.name;
}

// A folder of its own under the system's temporary one, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ =
        std::filesystem::temp_directory_path() /
        ("homerig-storage-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh database of the test's backend, with a transaction of each kind to run a body in.
class StorageTest : public ::testing::TestWithParam<StorageBackend> {
 protected:
  StorageTest() {
    std::string error;
    storage_ = GetParam().open(dir_.path(), error);
    EXPECT_NE(storage_, nullptr) << error;
  }

  // Runs body in a write transaction that commits; fails the test on a database error.
  void write(const std::function<void(StorageTx&)>& body) {
    const auto error = storage_->transact(TxMode::Write, [&](StorageTx& tx) {
      body(tx);
      return true;
    });
    ASSERT_FALSE(error) << error.message();
  }
  template <typename T>
  T read(const std::function<T(StorageTx&)>& body) {
    T value{};
    const auto error = storage_->transact(TxMode::Read, [&](StorageTx& tx) {
      value = body(tx);
      return true;
    });
    EXPECT_FALSE(error) << error.message();
    return value;
  }

  TempDir dir_;
  std::unique_ptr<Storage> storage_;
};

// The whole database as text, read through the interface.
inline std::string dump_of(Storage& storage) {
  std::string text;
  const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
    text = tx.dump();
    return true;
  });
  return error ? "dump failed: " + error.message() : text;
}

}  // namespace homerig
