#pragma once
// Downloads of single values: each member, when its screen opens, asks the server for one value of
// the player and overwrites the local key with it. One component type serves every member whose
// reply is a number for a fixed key; the table below tells the members apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"
#include "wire/endpoints.h"

namespace homerig {

struct DownloadRow {
  std::string_view name;   // the member's game name
  std::string_view path;   // the endpoint's one field is the key written and its reading
  std::string_view check;  // sent right after "code"; empty for members without it
  bool log_reply = false;  // the reply text goes to the debug log before it is read
};

inline constexpr std::array<DownloadRow, 18> kDownloads{{
    {"Dollars", paths::kDollars, "3"},
    {"Bitcoin", paths::kBitcoin, "2"},
    {"Profitsec", paths::kProfitsec, "1"},
    {"ProfitOld", paths::kProfitOld, "2"},
    {"Get_Profit_inf", paths::kOpenProfit, "", true},
    {"Fantimer", paths::kFantimer, "4"},
    {"Fanupgrade", paths::kFanupgrade, "4"},
    {"House_debit", paths::kHouseDebit, ""},
    {"House_debit_int", paths::kHouseDebitInt, ""},
    {"House_debit_time", paths::kHouseDebitTime, ""},
    {"Pc_debit", paths::kPcDebit, ""},
    {"Pc_debit_int", paths::kPcDebitInt, ""},
    {"Pc_debit_time", paths::kPcDebitTime, ""},
    {"Salary", paths::kSalary, ""},
    {"Salary_cost", paths::kSalaryCost, ""},
    {"Salary_money", paths::kSalaryMoney, ""},
    {"Score", paths::kScore, ""},
    {"Time_work", paths::kTimeWork, ""},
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
