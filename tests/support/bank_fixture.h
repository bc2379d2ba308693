#pragma once
// The bank screen on a headless game whose clock stands at a fixed game time stamp, with helpers
// that set up owned PCs and houses and stamps some whole or partial days in the past.

#include <initializer_list>
#include <ostream>
#include <string>

#include "finance/bank.h"
#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig::bank_test {

inline constexpr std::int32_t kDay = 86400;
// Some five years after the epoch: far enough that a missing stamp (0) is many days old.
inline constexpr std::int32_t kNow = 160000000;
inline constexpr int kBankScreen = 60;
inline constexpr int kRefusedScreen = 61;

inline constexpr const char* kBankScreens = R"({"screens": [
 {"index": 60, "name": "bank", "objects": [
  {"id": "house_debt", "kind": "text", "text": "editor"}, {"id": "pc_debt", "kind": "text", "text": "editor"},
  {"id": "pay_house", "kind": "button", "on_tap": "bank.PayForHouse"},
  {"id": "pay_pc", "kind": "button", "on_tap": "bank.PayForPC"},
  {"id": "panel", "kind": "panel"},
  {"id": "again", "kind": "button", "on_tap": "bank_on.Plus"},
  {"id": "close", "kind": "button", "on_tap": "bank_off.Plus"}],
  "components": [
   {"id": "bank", "type": "Bank", "fields": {"Information": "house_debt", "Information_PC": "pc_debt",
      "Scene": 61}},
   {"id": "bank_on", "type": "Bank_Animation", "fields": {"Object": "panel"}},
   {"id": "bank_off", "type": "Bank_Animation_Close", "fields": {"Object": "panel"}}]},
 {"index": 61, "name": "cannot pay", "objects": [], "components": []}]})";

// Names a parameterised case after the `name` of its row (PrintTo below prints it the same way
// in failure messages).
struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

template <class Row>
requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class BankTest : public RigTest {
 protected:
  void SetUp() override {
    auto e = game.load(kBankScreens);
    ASSERT_FALSE(e) << *e;
    at_stamp(kNow);
  }
  void open_bank() { ASSERT_FALSE(game.open(kBankScreen)); }
  // The first frame after opening ticks at once; a small step keeps GameSeconds at the same value.
  void first_tick() { game.frames(1, 0.01f); }
  // One frame long enough to be a tick, ending with the clock exactly at `stamp`.
  void tick_at(std::int32_t stamp) {
    at_stamp(stamp - 1.0);
    game.frames(1, 1.0f);
  }
  Bank& bank() { return static_cast<Bank&>(*game.runtime().screen()->component("bank")); }

  // "pc1" (a PC is installed) and the given tiers.
  void install_pcs(std::initializer_list<int> tiers) {
    st().WriteInt(keys::pc(1), 1);
    for (int tier : tiers) st().WriteInt(keys::pc(tier), 1);
  }
  void own_houses(std::initializer_list<int> houses) {
    for (int n : houses) st().WriteInt(keys::house(n), 1);
  }
  void pc_debt(std::int32_t unpaid_days, std::int32_t debt, std::int32_t stamp) {
    st().WriteInt(keys::kCheckPc, unpaid_days);
    st().WriteInt(keys::kDebitPc, debt);
    st().WriteInt(keys::kPcTime, stamp);
  }
  void house_debt(std::int32_t unpaid_days, std::int32_t debt, std::int32_t stamp) {
    st().WriteInt(keys::kCheckHouse, unpaid_days);
    st().WriteInt(keys::kDebitHouse, debt);
    st().WriteInt(keys::kHouseTime, stamp);
  }
};

}  // namespace homerig::bank_test
