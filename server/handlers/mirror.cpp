#include "handlers/mirror.h"

#include <vector>

#include "handlers/access.h"

namespace homerig {
namespace {

constexpr auto I = ValueKind::Int;
constexpr auto F = ValueKind::Float;

constexpr MirrorField kMoneyBit[] = {{"balance", "balancedollars", I}, {"bitcoin", "balance", F}};
constexpr MirrorField kBit[] = {{"bitcoin", "balance", F}};
constexpr MirrorField kHouseDebit[] = {
    {"debit_house", "debit_house", I}, {"Check_House", "Check_House", I},
    {"house_time", "house_time", I}};
constexpr MirrorField kPcDebit[] = {
    {"debit_pc", "debit_pc", I}, {"Check_PC", "Check_PC", I}, {"pc_time", "pc_time", I}};
constexpr MirrorField kScore[] = {{"score", "best_score", I}};
constexpr MirrorField kWork[] = {{"salary_money", "salary_money", I}, {"salary", "salary", I},
                                 {"cost_salary", "cost_salary", I}, {"time_work", "time_work", I}};
constexpr MirrorField kCooler[] = {{"fanupgrade", "fanupgrade", I}, {"fan_timer", "fan_timer", I},
                                   {"profit", "profitsec", F}, {"profitold", "profitold", F}};
// "pc" is the highest owned tier and the four levels are that tier's.
constexpr MirrorField kPcUp[] = {{"profit", "profitsec", F}, {"balance", "balancedollars", I},
                                 {"pc", "pc", I},           {"cpu", "cpu", I},
                                 {"power", "power", I},     {"motherboard", "motherboard", I},
                                 {"graphic", "graphic", I}};
constexpr MirrorField kTimeOld[] = {{"time", "time_old_d", I}};
constexpr MirrorField kTimes[] = {{"times", "times", I}};
constexpr MirrorField kHealth[] = {{"health", "health", I}};

constexpr UploadDef kUploads[] = {
    {"/Get_Money_Bit.php", kMoneyBit},
    {"/Get_Bit.php", kBit},
    {"/Get_housedebit.php", kHouseDebit},
    {"/Get_pcdebit.php", kPcDebit},
    {"/Get_Score.php", kScore},
    {"/Get_Work.php", kWork},
    {"/Get_Profit_ProfitNew_Cooler.php", kCooler},
    {"/Get_PC_Up_money_profit.php", kPcUp},
    {"/time_old_send.php", kTimeOld},
    {"/times.php", kTimes},
    {"/Health_Player.php", kHealth},
};

constexpr DownloadDef kDownloads[] = {
    {"/bitcoin.php", "balance", F, false},
    {"/Cpu.php", "cpu", I, false},
    {"/MotherBoard.php", "motherboard", I, false},
    {"/Power.php", "power", I, false},
    {"/GraphicCard.php", "graphic", I, false},
    {"/Fantimer.php", "fan_timer", I, false},
    {"/Fanupgrade.php", "fanupgrade", I, false},
    {"/Pc.php", "pc", I, true},
    {"/House.php", "house", I, true},
    {"/Profitsec.php", "profitsec", F, true},
    {"/ProfitOld.php", "profitold", F, false},
    {"/House_debit.php", "debit_house", I, false},
    {"/House_debit_int.php", "Check_House", I, false},
    {"/House_debit_time.php", "house_time", I, false},
    {"/Pc_debit.php", "debit_pc", I, false},
    {"/Pc_debit_int.php", "Check_PC", I, false},
    {"/Pc_debit_time.php", "pc_time", I, false},
    {"/Salary.php", "salary", I, false},
    {"/Salary_cost.php", "cost_salary", I, false},
    {"/Salary_money.php", "salary_money", I, false},
    {"/Score.php", "best_score", I, false},
    {"/Time_work.php", "time_work", I, false},
    {"/daily_t.php", "time_old_d", I, false},
    {"/daily_r.php", "times", I, false},
};

}  // namespace

std::span<const UploadDef> upload_defs() { return kUploads; }
std::span<const DownloadDef> download_defs() { return kDownloads; }

std::optional<HandlerReply> write_fields(std::span<const MirrorField> fields, const Form& form,
                                         Player& player, StorageTx& tx) {
  std::vector<CheckedValue> values;
  values.reserve(fields.size());
  for (const auto& f : fields) {
    const auto text = field(form, f.wire);
    if (!text) return refuse(400, "missing field " + std::string(f.wire));
    auto value = check_value(f.kind, *text);
    if (!value) return refuse(400, "malformed field " + std::string(f.wire));
    values.push_back(std::move(*value));
  }
  char decimal = player.decimal;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    tx.set_mirror(player.code, fields[i].key, values[i].text);
    if (values[i].decimal != 0) decimal = values[i].decimal;
  }
  if (decimal != player.decimal) {
    player.decimal = decimal;
    tx.update_player(player);
  }
  return std::nullopt;
}

HandlerReply handle_upload(const UploadDef& def, const Form& form, const RequestContext& context,
                           StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (auto refusal = write_fields(def.fields, form, *access.player, tx)) return *refusal;
  return reply_text("1");
}

std::string mirrored(StorageTx& tx, const Player& player, std::string_view key, ValueKind kind) {
  const auto stored = tx.mirror(player.code, key);
  return stored ? reply_value(kind, *stored, player.decimal) : "0";
}

HandlerReply handle_download(const DownloadDef& def, const Form& form,
                             const RequestContext& context, StorageTx& tx) {
  auto access = def.is_public ? public_read(form, context, tx) : owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(mirrored(tx, *access.player, def.key, def.kind));
}

void store_profit(StorageTx& tx, Player& player, const CheckedValue& value) {
  tx.set_mirror(player.code, "profit_information", value.text);
  player.profit = value.number;
  if (value.decimal != 0) player.decimal = value.decimal;
  tx.update_player(player);
}

}  // namespace homerig
