// The real executable and its database as an operator meets them: a mistyped path, a file it may
// not write, a disk that fills up, and a backup of the live database.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "open_storage.h"
#include "server_process.h"
#include "storage_backends.h"

namespace homerig {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// An empty database made as `admin init` makes one.
void make_database(const fs::path& path) {
  std::string error;
  auto storage = open_storage("sqlite:" + path.string(), error, IfMissing::Create);
  ASSERT_NE(storage, nullptr) << error;
}

TEST(DatabaseOperations, AMissingDatabaseIsMadeOnlyWhenAskedFor) {
  TempDir dir;
  const fs::path typo = dir.path() / "typo.db";
  {
    ServerProcess server({}, "sqlite:" + typo.string());
    EXPECT_EQ(server.port(), 0);
    EXPECT_EQ(server.wait_exit(10s), 1);
    EXPECT_NE(server.log().find("no database at " + typo.string()), std::string::npos)
        << server.log();
    EXPECT_NE(server.log().find("--init"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(typo));
  const auto refused = ServerProcess::run("admin --db sqlite:" + typo.string() + " player 1234567");
  EXPECT_EQ(refused.first, 1) << refused.second;
  EXPECT_FALSE(fs::exists(typo));

  const auto made = ServerProcess::run("admin --db sqlite:" + typo.string() + " init");
  EXPECT_EQ(made.first, 0) << made.second;
  EXPECT_TRUE(fs::exists(typo));
  ServerProcess server({}, "sqlite:" + typo.string());
  EXPECT_GT(server.port(), 0) << server.log();

  const fs::path fresh = dir.path() / "fresh.db";
  ServerProcess with_init({"--init"}, "sqlite:" + fresh.string());
  EXPECT_GT(with_init.port(), 0) << with_init.log();
  EXPECT_TRUE(fs::exists(fresh));
}

// The server's user may read the file but not write it: it does not start. Root writes any file,
// so the server then runs as nobody.
TEST(DatabaseOperations, ADatabaseTheServerCannotWriteIsRefusedAtStart) {
  TempDir dir;
  const fs::path db = dir.path() / "server.db";
  make_database(db);
  fs::permissions(dir.path(), fs::perms::all);  // the folder is not what stops it
  fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ServerProcess server({}, "sqlite:" + db.string(), [] {
    if (::geteuid() == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
    }
  });
  EXPECT_EQ(server.port(), 0);
  EXPECT_EQ(server.wait_exit(10s), 1);
  EXPECT_NE(server.log().find(db.string() + " is read-only for this process"), std::string::npos)
      << server.log();
}

// A disk that fills up while the server runs, made with a file size limit on the server (as
// LimitFSIZE= or `ulimit -f` set one): writes fail with 500 and a logged reason, both probes say
// so, and once there is room again (the limit raised) they recover. The process is not killed by
// the write past the limit.
TEST(DatabaseOperations, AFullDiskShowsInTheLogAndTheProbesUntilThereIsRoomAgain) {
  TempDir dir;
  const fs::path db = dir.path() / "server.db";
  make_database(db);
  const rlim_t room = fs::file_size(db) + rlim_t{96} * 1024;
  ::setenv("HOMERIG_SERVER_ADMIN_TOKEN", "t", 1);
  ServerProcess server({"--admin-listen", "127.0.0.1:0"}, "sqlite:" + db.string(), [room] {
    std::signal(SIGXFSZ, SIG_DFL);  // as a shell or a service manager leaves it
    const rlimit limit{room, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::setenv("HOMERIG_SERVER_RATE_PER_CODE", "0", 1);
    ::setenv("HOMERIG_SERVER_RATE_PER_ADDRESS", "0", 1);
  });
  ::unsetenv("HOMERIG_SERVER_ADMIN_TOKEN");
  ASSERT_GT(server.port(), 0) << server.log();
  const int admin_port = server.second_line_port();
  const auto ask = [](int port, const std::string& raw) {
    return ServerProcess::exchange_within(port, raw, 20s);
  };
  EXPECT_EQ(body_of(ask(server.port(), ServerProcess::get("/readyz"))), "ready\n");
  EXPECT_EQ(body_of(ask(admin_port, ServerProcess::get("/healthz", "t"))), "ok\n");

  const std::string email = "&email=" + std::string(900, 'e');
  int failed_at = 0;
  for (int i = 1; i <= 2000 && failed_at == 0; ++i) {
    const std::string code = std::to_string(2000000 + i);
    const auto reply =
        ask(server.port(),
            ServerProcess::post("/Users/GetEmail.php",
                                "username=P" + code + email + "&code=" + code, "install-" + code));
    if (status_line(reply) != "HTTP/1.1 200 OK") failed_at = i;
  }
  ASSERT_GT(failed_at, 0) << "the database never filled up";
  // The probes say so once their last answer (reused for a second) has run out.
  std::string ready;
  EXPECT_TRUE(ServerProcess::eventually(
      [&] {
        ready = ask(server.port(), ServerProcess::get("/readyz"));
        return status_line(ready) == "HTTP/1.1 503 Service Unavailable";
      },
      10s));
  EXPECT_TRUE(body_of(ready).starts_with("storage: ")) << ready;
  EXPECT_TRUE(ServerProcess::eventually(
      [&] {
        return status_line(ask(admin_port, ServerProcess::get("/healthz", "t"))) ==
               "HTTP/1.1 503 Service Unavailable";
      },
      10s));
  const auto log = server.log();
  EXPECT_NE(log.find("level=error method=POST path=/Users/GetEmail.php status=500"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" error=\"sqlite "), std::string::npos) << log;
  EXPECT_EQ(log.find(std::string(900, 'e')), std::string::npos);  // no value of the request

  const rlimit more{RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(server.pid(), RLIMIT_FSIZE, &more, nullptr), 0);
  const auto again = ask(server.port(), ServerProcess::post("/CheckEm.php", "code=3999999", "z"));
  EXPECT_EQ(body_of(again), "1");
  EXPECT_TRUE(ServerProcess::eventually(
      [&] { return body_of(ask(server.port(), ServerProcess::get("/readyz"))) == "ready\n"; },
      10s));
  EXPECT_TRUE(ServerProcess::eventually(
      [&] { return body_of(ask(admin_port, ServerProcess::get("/healthz", "t"))) == "ok\n"; },
      10s));
}

// `admin backup` copies the database a server is writing at that moment; the copy is a database
// the server starts on, holding what was committed.
TEST(DatabaseOperations, BackupOfALiveDatabase) {
  TempDir dir;
  ServerProcess server;
  ASSERT_GT(server.port(), 0);
  ASSERT_EQ(body_of(server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"))), "1");
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (int i = 0; !done; ++i) {
      const std::string code = std::to_string(2000000 + i);
      server.exchange(ServerProcess::post("/CheckEm.php", "code=" + code, "w" + code));
    }
  });
  const fs::path copy = dir.path() / "backup.db";
  const auto made =
      ServerProcess::run("admin --db sqlite:" + server.db_path() + " backup " + copy.string());
  done = true;
  writer.join();
  EXPECT_EQ(made.first, 0) << made.second;
  // The answer on stdout, the trail's log line on stderr.
  EXPECT_NE(made.second.find("backup written to " + copy.string() + "\n"), std::string::npos)
      << made.second;
  const auto again =
      ServerProcess::run("admin --db sqlite:" + server.db_path() + " backup " + copy.string());
  EXPECT_EQ(again.first, 2) << again.second;
  EXPECT_NE(again.second.find("File exists"), std::string::npos) << again.second;

  ServerProcess restored({}, "sqlite:" + copy.string());
  ASSERT_GT(restored.port(), 0) << restored.log();
  EXPECT_EQ(body_of(restored.exchange(ServerProcess::post("/Check_inf.php", "code=1234567"))), "0");
}

// The same limit on the command line: a backup larger than it fails with the reason, and the
// file it stopped writing is gone.
TEST(DatabaseOperations, ABackupPastAFileSizeLimitFailsWithItsReason) {
  TempDir dir;
  const fs::path db = dir.path() / "server.db";
  make_database(db);
  {
    std::string error;
    auto storage = open_storage("sqlite:" + db.string(), error);
    ASSERT_NE(storage, nullptr) << error;
    ASSERT_FALSE(storage->transact(TxMode::Write, [&](StorageTx& tx) {
      for (int i = 0; i < 40; ++i)
        tx.set_setting("filler" + std::to_string(i), std::string(4000, 'f'));
      return true;
    }));
  }
  ASSERT_GT(fs::file_size(db), 64 * 1024);
  const fs::path copy = dir.path() / "backup.db";
  // 512-byte blocks: 32 kB, half the database.
  const auto made = ServerProcess::run(
      "admin --db sqlite:" + db.string() + " backup " + copy.string(), "ulimit -f 64;");
  EXPECT_EQ(made.first, 1) << made.second;
  EXPECT_NE(made.second.find("backup to " + copy.string() + " failed: "), std::string::npos)
      << made.second;
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(copy.string() + ".partial"));
}

TEST(DatabaseOperations, TheAdminListenerMakesNoBackups) {
  ::setenv("HOMERIG_SERVER_ADMIN_TOKEN", "t", 1);
  ServerProcess server({"--admin-listen", "127.0.0.1:0"});
  ::unsetenv("HOMERIG_SERVER_ADMIN_TOKEN");
  ASSERT_GT(server.port(), 0);
  const int admin_port = server.second_line_port();
  const fs::path copy = server.dir() / "copy.db";
  const std::string body = "arg=backup&arg=" + copy.string();
  const auto reply = ServerProcess::exchange_within(
      admin_port,
      "POST /admin HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer t\r\nConnection: close\r\n"
      "Content-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body,
      20s);
  EXPECT_EQ(status_line(reply), "HTTP/1.1 400 Bad Request");
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
}  // namespace homerig
