#pragma once
// Periodic uploads: each member posts a few local values every few seconds while its screen is
// open, without waiting for earlier replies (which are never read). One component type serves
// every member; the table below tells them apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/schema.h"
#include "state/keys.h"

namespace homerig {

enum class ValueKind { Int, Float, RoundedFloat };

struct UploadField {
  std::string_view name;
  std::string_view key;
  ValueKind kind;
};

struct UploadRow {
  std::string_view name;  // the member's game name
  std::string_view path;
  float first;   // seconds from the opening to the first message; also the initial `timer`
  float period;  // seconds between later messages
  std::size_t field_count;
  std::array<UploadField, 4> fields;  // after "code", in wire order
};

// clang-format off
inline constexpr std::array<UploadRow, 7> kUploads{{
    {"Get_bit", "/Get_Money_Bit.php", 1.0f, 1.0f, 2,
     {{{"balance", keys::kBalanceDollars, ValueKind::Int},
       {"bitcoin", keys::kBalance, ValueKind::RoundedFloat}}}},
    {"Get_Money_Bit", "/Get_Bit.php", 3.0f, 3.0f, 1,
     {{{"bitcoin", keys::kBalance, ValueKind::RoundedFloat}}}},
    {"Get_HouseDebit_time_int", "/Get_housedebit.php", 3.0f, 3.0f, 3,
     {{{"debit_house", keys::kDebitHouse, ValueKind::Int},
       {"Check_House", keys::kCheckHouse, ValueKind::Int},
       {"house_time", keys::kHouseTime, ValueKind::Int}}}},
    {"Get_Pcdebit_time_int", "/Get_pcdebit.php", 2.0f, 3.0f, 3,
     {{{"debit_pc", keys::kDebitPc, ValueKind::Int},
       {"Check_PC", keys::kCheckPc, ValueKind::Int},
       {"pc_time", keys::kPcTime, ValueKind::Int}}}},
    {"Get_Score", "/Get_Score.php", 3.0f, 3.0f, 1,
     {{{"score", keys::kBestScore, ValueKind::Int}}}},
    {"Get_Work", "/Get_Work.php", 1.0f, 3.0f, 4,
     {{{"salary_money", keys::kSalaryMoney, ValueKind::Int},
       {"salary", keys::kSalary, ValueKind::Int},
       {"cost_salary", keys::kCostSalary, ValueKind::Int},
       {"time_work", keys::kTimeWork, ValueKind::Int}}}},
    {"Get_Profit_ProfitNew_Collert_CollerUp", "/Get_Profit_ProfitNew_Cooler.php", 3.0f, 3.0f, 4,
     {{{"fanupgrade", keys::kFanUpgrade, ValueKind::Int},
       {"fan_timer", keys::kFanTimer, ValueKind::Int},
       {"profit", keys::kProfitSec, ValueKind::Float},
       {"profitold", keys::kProfitOld, ValueKind::Float}}}},
}};
// clang-format on

// What every table member does; `row` is one of kUploads and outlives every component.
class UploadMember : public Component {
 public:
  void frame(float dt) override { Click(dt); }
  // The countdown step: lowers `timer` by the frame time; at 0 or less it is set back to the
  // period and a message goes out.
  void Click(float dt);

  float timer;

 protected:
  explicit UploadMember(const UploadRow& row) : timer(row.first), row_(row) {}
  // Posts the row's values as they are now.
  void send();

 private:
  Flow upload();
  const UploadRow& row_;
};

// The periodic member of row `Row`, registered under that row's name.
template <std::size_t Row>
class Upload final : public UploadMember {
 public:
  Upload() : UploadMember(kUploads[Row]) {}
  static void describe(Schema<Upload>& s) { s.field("timer", &Upload::timer); }
};

// The cooler upload also sends when its screen opens and on every tap of `Click`, apart from
// its countdown (whose per-frame step the game calls `Timen`).
class Get_Profit_ProfitNew_Collert_CollerUp final : public UploadMember {
 public:
  Get_Profit_ProfitNew_Collert_CollerUp();
  static void describe(Schema<Get_Profit_ProfitNew_Collert_CollerUp>& s);
  void on_open() override;
  void frame(float dt) override { Timen(dt); }

  void Timen(float dt) { UploadMember::Click(dt); }
  void Click();
};

// Registers every table member under its game name.
void register_uploads(Registry& registry);

}  // namespace homerig
