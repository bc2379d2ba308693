// The handlers read the fields the endpoint table says the game sends, and no others. The game's
// side is held to the same rows where it sends (engine/server_link.cpp), so a field read here is
// a field the game writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_fixture.h"
#include "wire/endpoints.h"

namespace homerig {
namespace {

constexpr std::int32_t kSender = 1111111;  // the player the requests speak for, install "a"
constexpr std::int32_t kFriend = 2222222;  // its friend, for every other code a request names

std::string value_of(const RequestField& f) {
  switch (f.kind) {
    case RequestKind::Code:
      return std::to_string(f.is(fields::kCode) ? kSender : kFriend);
    case RequestKind::Int:
    case RequestKind::Int64:
      return "1";
    case RequestKind::Float:
      return "1.5";
    case RequestKind::Text:
      return "Bob";
  }
  return "";
}

// The forms the game may send to an endpoint: every field of its row, the row without each
// optional field in turn, and the required fields alone.
std::vector<Form> forms_of(const Endpoint& e) {
  const auto form_without = [&](auto left_out) {
    Form form;
    for (std::size_t i = 0; i < e.request.size(); ++i) {
      if (!left_out(i)) form.push_back(e.request[i].with(value_of(e.request[i])));
    }
    return form;
  };
  std::vector<Form> forms = {form_without([](std::size_t) { return false; })};
  for (std::size_t i = 0; i < e.request.size(); ++i) {
    if (e.request[i].optional) forms.push_back(form_without([&](std::size_t j) { return j == i; }));
  }
  forms.push_back(form_without([&](std::size_t j) { return e.request[j].optional; }));
  return forms;
}

class RequestFields : public ServerTest {
 protected:
  void SetUp() override {
    make_player(kSender, "a", "Alice");
    make_player(kFriend, "b", "Bob");
    admin({"friend", "add", std::to_string(kSender), std::to_string(kFriend)});
  }
};

TEST_P(RequestFields, EveryFieldAHandlerReadsIsOneTheGameSends) {
  const RequestContext context{"a", "127.0.0.1", now_};
  for (const Endpoint& e : endpoints()) {
    if (e.role != EndpointRole::Own) continue;
    const Route* route = router_.find(e.path);
    ASSERT_NE(route, nullptr) << e.path;
    for (const Form& form : forms_of(e)) {
      std::vector<RequestField> reads;
      RequestForm request(e, form);
      request.record_reads(&reads);
      storage_->transact(TxMode::Write, [&](StorageTx& tx) {
        route->handler(request, context, tx);
        return false;  // each form on the same database
      });
      for (const RequestField& read : reads) {
        EXPECT_TRUE(carries(e, read))
            << e.path << ": the handler reads \"" << read.name << "\", which the game never sends";
      }
    }
  }
}

HOMERIG_HANDLER_BACKENDS(RequestFields);

// What keeps a handler from depending on a field the game does not send: it reads as missing,
// whatever the request carries, and the reading is recorded for the walk above.
TEST(RequestForm, AFieldTheRowDoesNotListReadsAsMissing) {
  const Endpoint& e = endpoint(paths::kSendMoney);
  const Form form = {{"code", "1111111"}, {"dollars", "5"}, {"amount", "7"}, {"name", "Bob"}};
  RequestForm request(e, form);
  std::vector<RequestField> reads;
  request.record_reads(&reads);
  EXPECT_EQ(request.code(), 1111111);
  EXPECT_EQ(request.integer(fields::kDollars), 5);
  EXPECT_EQ(request.integer({"amount", RequestKind::Int}), std::nullopt);
  EXPECT_EQ(request.text(fields::kName), std::nullopt);
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[2].name, "amount");
  EXPECT_FALSE(carries(e, reads[2]));
  EXPECT_FALSE(carries(e, reads[3]));
}

}  // namespace
}  // namespace homerig
