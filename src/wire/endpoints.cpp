#include "wire/endpoints.h"

#include <algorithm>

#include "wire/assert.h"

namespace homerig {
namespace {

using namespace paths;
namespace m = keys::mirror;

constexpr auto I = ValueKind::Int;
constexpr auto F = ValueKind::Float;
constexpr auto R = ValueKind::RoundedFloat;
constexpr auto Get = HttpMethod::Get;
constexpr auto Post = HttpMethod::Post;
constexpr auto Up = EndpointRole::Upload;
constexpr auto Down = EndpointRole::Download;
constexpr auto Own = EndpointRole::Own;

// Uploads: the fields after "code", in wire order.
constexpr WireField kMoneyBit[] = {{"balance", keys::kBalanceDollars, I},
                                   {"bitcoin", keys::kBalance, R}};
constexpr WireField kBit[] = {{"bitcoin", keys::kBalance, R}};
constexpr WireField kHouseDebitFields[] = {{"debit_house", keys::kDebitHouse, I},
                                           {"Check_House", keys::kCheckHouse, I},
                                           {"house_time", keys::kHouseTime, I}};
constexpr WireField kPcDebitFields[] = {{"debit_pc", keys::kDebitPc, I},
                                        {"Check_PC", keys::kCheckPc, I},
                                        {"pc_time", keys::kPcTime, I}};
constexpr WireField kScoreFields[] = {{"score", keys::kBestScore, I}};
constexpr WireField kWorkFields[] = {{"salary_money", keys::kSalaryMoney, I},
                                     {"salary", keys::kSalary, I},
                                     {"cost_salary", keys::kCostSalary, I},
                                     {"time_work", keys::kTimeWork, I}};
constexpr WireField kCoolerFields[] = {{"fanupgrade", keys::kFanUpgrade, I},
                                       {"fan_timer", keys::kFanTimer, I},
                                       {"profit", keys::kProfitSec, F},
                                       {"profitold", keys::kProfitOld, F}};
// "pc" is the highest owned tier and the four levels are that tier's.
constexpr WireField kPcUpFields[] = {{"profit", keys::kProfitSec, F},
                                     {"balance", keys::kBalanceDollars, I},
                                     {"pc", m::kPc, I},
                                     {"cpu", m::kCpu, I},
                                     {"power", m::kPower, I},
                                     {"motherboard", m::kMotherboard, I},
                                     {"graphic", m::kGraphic, I}};
constexpr WireField kTimeOldFields[] = {{"time", keys::kTimeOldD, I}};
constexpr WireField kTimesFields[] = {{"times", keys::kTimes, I}};
constexpr WireField kHealthFields[] = {{"health", m::kHealth, I}};
// The information report, after "name" and "code".
constexpr WireField kInformationFields[] = {{"profit", keys::kProfitSec, F},
                                            {"bitcoin", keys::kBalance, F},
                                            {"balance", keys::kBalanceDollars, I},
                                            {"pc", m::kPc, I},
                                            {"house", m::kHouse, I},
                                            {"cpu", m::kCpu, I},
                                            {"power", m::kPower, I},
                                            {"motherboard", m::kMotherboard, I},
                                            {"graphic", m::kGraphic, I},
                                            {"fanupgrade", keys::kFanUpgrade, I},
                                            {"fan_timer", keys::kFanTimer, I},
                                            {"profitold", keys::kProfitOld, F}};
// The house upload (the company registration shares its path).
constexpr WireField kHouseBalanceFields[] = {{"balance", keys::kBalanceDollars, I},
                                             {"house", m::kHouse, I}};

// Downloads: the reply's value.
constexpr WireField kBitcoinValue[] = {{"", keys::kBalance, F}};
constexpr WireField kCpuValue[] = {{"", m::kCpu, I}};
constexpr WireField kMotherBoardValue[] = {{"", m::kMotherboard, I}};
constexpr WireField kPowerValue[] = {{"", m::kPower, I}};
constexpr WireField kGraphicValue[] = {{"", m::kGraphic, I}};
constexpr WireField kFantimerValue[] = {{"", keys::kFanTimer, I}};
constexpr WireField kFanupgradeValue[] = {{"", keys::kFanUpgrade, I}};
constexpr WireField kPcValue[] = {{"", m::kPc, I}};
constexpr WireField kHouseValue[] = {{"", m::kHouse, I}};
constexpr WireField kProfitsecValue[] = {{"", keys::kProfitSec, F}};
constexpr WireField kProfitOldValue[] = {{"", keys::kProfitOld, F}};
constexpr WireField kHouseDebitValue[] = {{"", keys::kDebitHouse, I}};
constexpr WireField kHouseDebitIntValue[] = {{"", keys::kCheckHouse, I}};
constexpr WireField kHouseDebitTimeValue[] = {{"", keys::kHouseTime, I}};
constexpr WireField kPcDebitValue[] = {{"", keys::kDebitPc, I}};
constexpr WireField kPcDebitIntValue[] = {{"", keys::kCheckPc, I}};
constexpr WireField kPcDebitTimeValue[] = {{"", keys::kPcTime, I}};
constexpr WireField kSalaryValue[] = {{"", keys::kSalary, I}};
constexpr WireField kSalaryCostValue[] = {{"", keys::kCostSalary, I}};
constexpr WireField kSalaryMoneyValue[] = {{"", keys::kSalaryMoney, I}};
constexpr WireField kScoreValue[] = {{"", keys::kBestScore, I}};
constexpr WireField kTimeWorkValue[] = {{"", keys::kTimeWork, I}};
constexpr WireField kDailyTValue[] = {{"", keys::kTimeOldD, I}};
constexpr WireField kDailyRValue[] = {{"", keys::kTimes, I}};
constexpr WireField kDollarsValue[] = {{"", keys::kBalanceDollars, I}};
// Answered by handlers of their own, but with one mirrored value.
constexpr WireField kProfitInformationValue[] = {{"", keys::kProfitInformation, F}};

constexpr Endpoint kEndpoints[] = {
    // Account
    {kCheckEm},
    {kFindUser},
    {kGetEmail},
    {kSystemInf},
    {kCheckConnection},
    {kCheckInf},
    {kGetInformationOnce, Post, Own, kInformationFields},
    {kAddUser},
    {kRegular},
    // Mirror uploads
    {kGetMoneyBit, Post, Up, kMoneyBit},
    {kGetBit, Post, Up, kBit},
    {kGetHouseDebit, Post, Up, kHouseDebitFields},
    {kGetPcDebit, Post, Up, kPcDebitFields},
    {kGetScore, Post, Up, kScoreFields},
    {kGetWork, Post, Up, kWorkFields},
    {kGetCooler, Post, Up, kCoolerFields},
    {kGetPcUp, Post, Up, kPcUpFields},
    {kTimeOldSend, Post, Up, kTimeOldFields},
    {kTimes, Post, Up, kTimesFields},
    {kHealthPlayer, Post, Up, kHealthFields},
    // Mirror downloads
    {kBitcoin, Post, Down, kBitcoinValue},
    {kCpu, Post, Down, kCpuValue},
    {kMotherBoard, Post, Down, kMotherBoardValue},
    {kPower, Post, Down, kPowerValue},
    {kGraphicCard, Post, Down, kGraphicValue},
    {kFantimer, Post, Down, kFantimerValue},
    {kFanupgrade, Post, Down, kFanupgradeValue},
    {kPc, Post, Down, kPcValue, true},
    {kHouse, Post, Down, kHouseValue, true},
    {kProfitsec, Post, Down, kProfitsecValue, true},
    {kProfitOld, Post, Down, kProfitOldValue},
    {kHouseDebit, Post, Down, kHouseDebitValue},
    {kHouseDebitInt, Post, Down, kHouseDebitIntValue},
    {kHouseDebitTime, Post, Down, kHouseDebitTimeValue},
    {kPcDebit, Post, Down, kPcDebitValue},
    {kPcDebitInt, Post, Down, kPcDebitIntValue},
    {kPcDebitTime, Post, Down, kPcDebitTimeValue},
    {kSalary, Post, Down, kSalaryValue},
    {kSalaryCost, Post, Down, kSalaryCostValue},
    {kSalaryMoney, Post, Down, kSalaryMoneyValue},
    {kScore, Post, Down, kScoreValue},
    {kTimeWork, Post, Down, kTimeWorkValue},
    {kDailyT, Post, Down, kDailyTValue},
    {kDailyR, Post, Down, kDailyRValue},
    // Restore and economy
    {kGetAll},
    {kOpenProfit, Post, Own, kProfitInformationValue},
    {kDollars, Post, Down, kDollarsValue},
    {kOpenCourse},
    {kGetHouseBalance, Post, Own, kHouseBalanceFields},
    // Social
    {kFriendsList},
    {kName},
    {kDeleteFriend},
    {kSendMoney},
    {kFriendsCheck},
    {kFriendsComp},
    {kStopComp},
    {kHisFriendsLead},
    {kFriendRequest},
    {kFriendRequests},
    {kFriendAnswer},
    {kTransfersWaiting},
    {kTransfersReceived},
    {kFriendDeclines},
    {kCompetition},
    // Leaderboards and companies
    {kLeaderboardUpdate},
    {kHisPlace},
    {kPlace},
    {kNextPlace},
    {kLeaderboardDate},
    {kCompanyTaken},
    // The company and the virus battle
    {kCompanyStatus},
    {kCompanyProfit},
    {kCompanyPeople},
    {kCompanyCapital},
    {kCompanyPlace},
    {kWorkerProfit},
    {kWorkerSalary},
    {kWorkerOnline},
    {kWorkerPc},
    {kBattle},
    // Bans and ads
    {kBan},
    {kSolution},
    {kBanReal},
    {kGetAds},
    {kOpenAd, Get},
};

}  // namespace

std::span<const Endpoint> endpoints() { return kEndpoints; }

const Endpoint* find_endpoint(std::string_view path) {
  const auto it = std::find_if(std::begin(kEndpoints), std::end(kEndpoints),
                               [&](const Endpoint& e) { return e.path == path; });
  return it == std::end(kEndpoints) ? nullptr : &*it;
}

const Endpoint& endpoint(std::string_view path) {
  const Endpoint* found = find_endpoint(path);
  HOMERIG_ASSERT(found != nullptr, "a path missing from the endpoint table");
  return *found;
}

}  // namespace homerig
