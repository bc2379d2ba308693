#pragma once
// A PostgreSQL server of the test program's own: initdb and pg_ctl into a temporary folder,
// listening on a unix socket there only (no TCP port), started on first use and stopped when the
// program exits. One per program, whatever number of tests use it: each test gets a fresh
// database in it. Needs Debian's postgresql package (./dev test installs it); as root, the server
// runs as the `postgres` user the package creates, since PostgreSQL refuses to run as root.

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <stdexcept>
#include <string>
#include <vector>

namespace homerig {

class ThrowawayPostgres {
 public:
  // The one server of this program, started on the first call; nullptr with `error` set when it
  // cannot start (no postgresql installed, say).
  static ThrowawayPostgres* get(std::string& error) {
    static std::mutex mutex;
    static std::unique_ptr<ThrowawayPostgres> server;
    static std::string failure;
    std::lock_guard lock(mutex);
    if (!server && failure.empty()) {
      auto started = std::unique_ptr<ThrowawayPostgres>(new ThrowawayPostgres());
      if (started->start(failure)) server = std::move(started);
    }
    error = failure;
    return server.get();
  }

  ~ThrowawayPostgres() {
    if (started_) run(pg_ctl_ + " -D '" + data_.string() + "' -m immediate -w stop >/dev/null");
    // The data folder is the server user's, closed to others: it removes it itself.
    run(as_owner("rm -rf '" + data_.string() + "'"));
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The URL (for --db) of a new, empty database of its own.
  std::string fresh_database(std::string& error) {
    const std::string name = "t" + std::to_string(next_++);
    try {
      pqxx::connection admin(url_of("postgres"));
      pqxx::nontransaction tx(admin);
      tx.exec("CREATE DATABASE " + name +
              " TEMPLATE template0 ENCODING 'SQL_ASCII' LC_COLLATE 'C' "
              "LC_CTYPE 'C'");
    } catch (const std::exception& e) {
      error = e.what();
      return "";
    }
    return url_of(name);
  }

  std::string url_of(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + folder_.string() + "&user=homerig";
  }

  const std::filesystem::path& folder() const { return folder_; }

 private:
  ThrowawayPostgres() = default;

  // As the postgres user when this process is root.
  std::string as_owner(const std::string& command) const {
    return ::geteuid() == 0 ? "runuser -u postgres -- " + command : command;
  }
  static int run(const std::string& command) { return std::system(command.c_str()); }

  // A version folder's name as numbers, "9.6" as {9, 6}: compared so, 16 is newer than 9.6.
  static std::vector<int> version_of(const std::string& name) {
    std::vector<int> parts;
    for (std::size_t at = 0; at <= name.size();) {
      const std::size_t dot = std::min(name.find('.', at), name.size());
      parts.push_back(std::atoi(name.substr(at, dot - at).c_str()));
      at = dot + 1;
    }
    return parts;
  }

  bool start(std::string& error) {
    // The newest installed server's programs.
    std::filesystem::path bin;
    std::vector<int> newest;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      const auto version = version_of(entry.path().filename().string());
      if (std::filesystem::exists(entry.path() / "bin" / "initdb") &&
          (bin.empty() || version > newest)) {
        bin = entry.path() / "bin";
        newest = version;
      }
    }
    if (bin.empty()) {
      error =
          "no PostgreSQL server installed (/usr/lib/postgresql/*/bin/initdb): install postgresql";
      return false;
    }
    char pattern[] = "/tmp/homerig-pg-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      error = "cannot make a temporary folder";
      return false;
    }
    folder_ = pattern;
    data_ = folder_ / "data";
    // As root, the server's user must make its data folder, its log and its socket in here, and
    // this process (maybe without the power to pass others' permissions) its own files.
    if (::geteuid() == 0) {
      if (::getpwnam("postgres") == nullptr) {
        error = "running as root needs the postgres user (the postgresql package makes it)";
        return false;
      }
      std::filesystem::permissions(folder_, std::filesystem::perms::all, ec);
    }
    pg_ctl_ = as_owner((bin / "pg_ctl").string());
    const std::string log = (folder_ / "initdb.log").string();
    if (run(as_owner((bin / "initdb").string() + " -D '" + data_.string() +
                     "' -U homerig --auth=trust -E SQL_ASCII --locale=C") +
            " >'" + log + "' 2>&1") != 0) {
      error = "initdb failed: see " + log;
      return false;
    }
    // No TCP at all, the socket in the folder; durability is of no use to a throwaway server.
    const std::string server_log = (folder_ / "postgres.log").string();  // written by the server
    if (run(pg_ctl_ + " -D '" + data_.string() + "' -l '" + server_log +
            "' -w -o \"-c listen_addresses='' -k '" + folder_.string() +
            "' -c fsync=off -c synchronous_commit=off -c full_page_writes=off "
            "-c max_connections=200\" start >/dev/null") != 0) {
      error = "pg_ctl start failed: see " + server_log;
      return false;
    }
    started_ = true;
    return true;
  }

  std::filesystem::path folder_, data_;
  std::string pg_ctl_;
  bool started_ = false;
  std::atomic<int> next_{1};
};

}  // namespace homerig
