#pragma once
// A server on a private database of each backend of kHandlerBackends, opened through the storage
// factory as the server opens its own, and driven through the route table as the HTTP front
// drives it, without sockets. A suite of these tests is instantiated with
// HOMERIG_HANDLER_BACKENDS(Suite), so one table of cases runs on every backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "admin/admin_verbs.h"
#include "open_storage.h"
#include "service/router.h"
#include "storage_backends.h"
#include "wire/form_codec.h"

namespace homerig {

class ServerTest : public ::testing::TestWithParam<StorageBackend> {
 protected:
  ServerTest() {
    std::string error;
    storage_ = GetParam().open(dir_->path(), error);
    EXPECT_NE(storage_, nullptr) << error;
  }

  // Starts again on a new, empty database, set up as SetUp() sets it up: for a test that loops
  // over a table of cases, each of which needs a fresh start.
  void fresh_database() {
    dir_ = std::make_unique<TempDir>();
    std::string error;
    storage_ = GetParam().open(dir_->path(), error);
    ASSERT_NE(storage_, nullptr) << error;
    SetUp();
  }

  // Posts a urlencoded body to path as the install `install`.
  HandlerReply post(std::string_view path, std::string_view body, std::string install) {
    const Route* route = router_.find(path);
    EXPECT_NE(route, nullptr) << path;
    if (route == nullptr) return {404, ""};
    const auto form = decode_form(body);
    EXPECT_TRUE(form.has_value()) << body;
    RequestContext context{std::move(install), "127.0.0.1", now_};
    return dispatch(*route, *form, context, *storage_);
  }

  // The reply body of a request that must succeed.
  std::string ok(std::string_view path, std::string_view body, std::string install) {
    const auto reply = post(path, body, std::move(install));
    EXPECT_EQ(reply.status, 200) << path << " " << body << ": " << reply.body;
    return reply.body;
  }

  // A player created through the first request the game sends, named when name is given.
  void make_player(int code, const std::string& install, const std::string& name = "") {
    ASSERT_EQ(ok("/CheckEm.php", "code=" + std::to_string(code), install), "1");
    if (!name.empty()) {
      ASSERT_EQ(ok("/Users/GetEmail.php",
                   "username=" + name + "&email=null&code=" + std::to_string(code), install),
                "1");
    }
  }

  void admin(const std::vector<std::string>& words) {
    const auto result = run_admin_verb(*storage_, words);
    ASSERT_TRUE(result.ok) << result.text;
  }

  std::optional<std::string> mirror(int code, std::string_view key) {
    std::optional<std::string> value;
    storage_->transact(TxMode::Read, [&](StorageTx& tx) {
      value = tx.mirror(code, key);
      return true;
    });
    return value;
  }

  std::optional<Player> player(int code) {
    std::optional<Player> value;
    storage_->transact(TxMode::Read, [&](StorageTx& tx) {
      value = tx.player(code);
      return true;
    });
    return value;
  }

  std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>();
  std::unique_ptr<Storage> storage_;
  Router router_;
  std::int64_t now_ = 1'700'000'000;
};

// A dump without the rows of the trail of admin actions: the data an action changes or not (a
// refused action is kept in the trail too).
inline std::string without_trail(const std::string& dump) {
  std::string out;
  std::size_t start = 0;
  while (start < dump.size()) {
    auto end = dump.find('\n', start);
    if (end == std::string::npos) end = dump.size();
    const std::string_view line(dump.data() + start, end - start);
    if (!line.starts_with("admin_audit|") && !line.starts_with("sqlite_sequence|'admin_audit'")) {
      out.append(line);
      out += '\n';
    }
    start = end + 1;
  }
  return out;
}

#define HOMERIG_HANDLER_BACKENDS(suite)                                            \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(kHandlerBackends), \
                           storage_backend_name)

}  // namespace homerig
