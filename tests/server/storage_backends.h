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

namespace homerig {

struct StorageBackend {
  const char* name;  // a test-name suffix: letters and digits only
  // A fresh, empty database; dir is a folder of the test's own.
  std::function<std::unique_ptr<Storage>(const std::filesystem::path& dir, std::string& error)>
      open;
};

inline const StorageBackend kStorageBackends[] = {
    {"SqliteInMemory", [](const std::filesystem::path&,
                          std::string& error) { return open_storage("sqlite::memory:", error); }},
    {"SqliteFile",
     [](const std::filesystem::path& dir, std::string& error) {
       return open_storage("sqlite:" + (dir / "storage.db").string(), error);
     }},
};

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
