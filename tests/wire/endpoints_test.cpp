#include "wire/endpoints.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace homerig {
namespace {

Form form_of(std::initializer_list<const char*> names) {
  Form form;
  for (const char* name : names) form.push_back({name, "1"});
  return form;
}

struct MismatchCase {
  std::string_view path;
  Form form;
  const char* found;  // a piece of the reason, or nullptr when the form is one the game may send
};

void PrintTo(const MismatchCase& c, std::ostream* os) {
  *os << c.path << " with";
  for (const FormField& f : c.form) *os << ' ' << f.name;
}

class RequestMismatch : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(RequestMismatch, NamesTheFieldThatBreaksTheRow) {
  const MismatchCase& c = GetParam();
  const auto why = request_mismatch(endpoint(c.path), c.form);
  if (c.found == nullptr) {
    EXPECT_FALSE(why) << *why;
  } else {
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(c.found), std::string::npos) << *why;
    EXPECT_NE(why->find(c.path), std::string::npos) << *why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestMismatch,
    ::testing::Values(
        // A row of required fields takes them all, in order, once.
        MismatchCase{paths::kSendMoney, form_of({"code", "dollars", "balance"}), nullptr},
        MismatchCase{paths::kSendMoney, form_of({"code", "dollars"}), "\"balance\" is missing"},
        MismatchCase{paths::kSendMoney, form_of({"code"}), "\"dollars\" is missing"},
        MismatchCase{paths::kSendMoney, form_of({"dollars"}), "\"code\" is missing"},
        MismatchCase{paths::kSendMoney, form_of({"dollars", "code"}), "\"code\" is missing"},
        MismatchCase{paths::kSendMoney, form_of({"code", "dollars", "dollars"}),
                     "\"dollars\" is not one"},
        MismatchCase{paths::kSendMoney, form_of({"code", "amount"}), "\"amount\" is not one"},
        // Optional fields may be left out, but keep their place when sent.
        MismatchCase{paths::kFriendsList, form_of({"code"}), nullptr},
        MismatchCase{paths::kFriendsList, form_of({"code", "num"}), nullptr},
        MismatchCase{paths::kFriendsList, form_of({"code", "num", "score"}), nullptr},
        MismatchCase{paths::kFriendsList, form_of({"code", "score", "num"}), "\"num\" is not one"},
        MismatchCase{paths::kOpenProfit, form_of({"Profit", "code"}), nullptr},
        MismatchCase{paths::kOpenProfit, form_of({"code"}), nullptr},
        MismatchCase{paths::kOpenProfit, form_of({"code", "Profit"}), "\"Profit\" is not one"},
        MismatchCase{paths::kGetHouseBalance, form_of({"code", "logo", "company_name"}), nullptr},
        MismatchCase{paths::kGetHouseBalance, form_of({"code", "balance", "house"}), nullptr},
        MismatchCase{paths::kLeaderboardDate, form_of({}), nullptr},
        MismatchCase{paths::kLeaderboardDate, form_of({"code"}), "\"code\" is not one"},
        // An upload is "code" and exactly its fields.
        MismatchCase{paths::kGetMoneyBit, form_of({"code", "balance", "bitcoin"}), nullptr},
        MismatchCase{paths::kGetMoneyBit, form_of({"code", "bitcoin", "balance"}), "upload"},
        MismatchCase{paths::kGetMoneyBit, form_of({"code", "balance"}), "upload"},
        MismatchCase{paths::kGetMoneyBit, form_of({"balance", "bitcoin"}), "upload"},
        MismatchCase{paths::kGetMoneyBit, form_of({"code", "balance", "bitcoin", "x"}), "upload"},
        // Downloads are written from their table rows alone and not checked.
        MismatchCase{paths::kCpu, form_of({"code", "check"}), nullptr}));

TEST(EndpointTable, CarriesWhatEachRoleSends) {
  const Endpoint& send_money = endpoint(paths::kSendMoney);
  EXPECT_TRUE(carries(send_money, fields::kDollars));
  EXPECT_FALSE(carries(send_money, fields::kName));
  // The name alone is not enough: "friend" is a typed text in one request and a code in another.
  EXPECT_TRUE(carries(endpoint(paths::kFriendRequest), fields::kFriendTyped));
  EXPECT_FALSE(carries(endpoint(paths::kFriendRequest), fields::kFriendCode));
  EXPECT_TRUE(carries(endpoint(paths::kFriendAnswer), fields::kFriendCode));
  EXPECT_FALSE(carries(endpoint(paths::kFriendAnswer), fields::kFriendTyped));

  const Endpoint& upload = endpoint(paths::kGetMoneyBit);
  EXPECT_TRUE(carries(upload, fields::kCode));
  EXPECT_TRUE(carries(upload, {"bitcoin", RequestKind::Float}));
  EXPECT_TRUE(carries(upload, {"balance", RequestKind::Int}));
  EXPECT_FALSE(carries(upload, {"balance", RequestKind::Float}));
  EXPECT_FALSE(carries(upload, fields::kName));

  const Endpoint& download = endpoint(paths::kCpu);
  EXPECT_TRUE(carries(download, fields::kCode));
  EXPECT_FALSE(carries(download, {"cpu", RequestKind::Int}));
}

// A field an Own row mirrors is written by the game and read by the mirror code under the same
// name: the request must carry it, as a value of the mirrored kind.
TEST(EndpointTable, EveryMirroredFieldOfAnOwnRowIsOneItsRequestsCarry) {
  for (const Endpoint& e : endpoints()) {
    if (e.role != EndpointRole::Own) continue;
    for (const WireField& f : e.fields) {
      if (f.wire.empty()) continue;  // the reply's value
      EXPECT_TRUE(carries(e, {f.wire, field_kind(f.kind)})) << e.path << " mirrors " << f.wire;
    }
  }
}

TEST(EndpointTable, NoRowListsAFieldTwice) {
  for (const Endpoint& e : endpoints()) {
    std::set<std::string_view> names;
    for (const RequestField& f : e.request) {
      EXPECT_TRUE(names.insert(f.name).second) << e.path << " lists " << f.name << " twice";
    }
    EXPECT_TRUE(e.role == EndpointRole::Own || e.request.empty()) << e.path;
  }
}

}  // namespace
}  // namespace homerig
