#pragma once
// Downloads of single values: each member, when its screen opens, asks the server for one value of
// the player and overwrites the local key with it. One component type serves every member whose
// reply is a number for a fixed key; the table below tells the members apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/schema.h"
#include "state/keys.h"

namespace homerig {

enum class Reading { Int, Float };

struct DownloadRow {
  std::string_view name;  // the member's game name
  std::string_view path;
  std::string_view check;  // sent right after "code"; empty for members without it
  Reading reading;
  std::string_view key;
  bool log_reply = false;  // the reply text goes to the debug log before it is read
};

inline constexpr std::array<DownloadRow, 18> kDownloads{{
    {"Dollars", "/Dollars.php", "3", Reading::Int, keys::kBalanceDollars},
    {"Bitcoin", "/bitcoin.php", "2", Reading::Float, keys::kBalance},
    {"Profitsec", "/Profitsec.php", "1", Reading::Float, keys::kProfitSec},
    {"ProfitOld", "/ProfitOld.php", "2", Reading::Float, keys::kProfitOld},
    {"Get_Profit_inf", "/OpenProfit.php", "", Reading::Float, keys::kProfitInformation, true},
    {"Fantimer", "/Fantimer.php", "4", Reading::Int, keys::kFanTimer},
    {"Fanupgrade", "/Fanupgrade.php", "4", Reading::Int, keys::kFanUpgrade},
    {"House_debit", "/House_debit.php", "", Reading::Int, keys::kDebitHouse},
    {"House_debit_int", "/House_debit_int.php", "", Reading::Int, keys::kCheckHouse},
    {"House_debit_time", "/House_debit_time.php", "", Reading::Int, keys::kHouseTime},
    {"Pc_debit", "/Pc_debit.php", "", Reading::Int, keys::kDebitPc},
    {"Pc_debit_int", "/Pc_debit_int.php", "", Reading::Int, keys::kCheckPc},
    {"Pc_debit_time", "/Pc_debit_time.php", "", Reading::Int, keys::kPcTime},
    {"Salary", "/Salary.php", "", Reading::Int, keys::kSalary},
    {"Salary_cost", "/Salary_cost.php", "", Reading::Int, keys::kCostSalary},
    {"Salary_money", "/Salary_money.php", "", Reading::Int, keys::kSalaryMoney},
    {"Score", "/Score.php", "", Reading::Int, keys::kBestScore},
    {"Time_work", "/Time_work.php", "", Reading::Int, keys::kTimeWork},
}};

// The download message of a member: "code", then "check" when the member has one.
ServerRequest download_request(std::string_view path, std::string_view check, std::int32_t code);

// What every table member does; `row` is one of kDownloads and outlives every component.
class DownloadMember : public Component {
 public:
  void on_open() override;

  std::int32_t code = 0;

 protected:
  explicit DownloadMember(const DownloadRow& row) : row_(row) {}

 private:
  Flow fetch();
  const DownloadRow& row_;
};

// The member of row `Row`, registered under that row's name.
template <std::size_t Row>
class Download final : public DownloadMember {
 public:
  Download() : DownloadMember(kDownloads[Row]) {}
  static void describe(Schema<Download>& s) { s.field("code", &Download::code); }
};

// Registers every table member under its game name.
void register_downloads(Registry& registry);

}  // namespace homerig
