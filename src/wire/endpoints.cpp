/*
 * Holds the endpoint table and answers questions about it. Small constant arrays list the fields
 * of requests and replies, kEndpoints ties a path, a method and a role to those arrays through
 * spans, and the functions at the end look a row up by path or test a field or a whole form
 * against one row. What counts as a row's request depends on its role: an upload is "code" plus
 * its mirrored fields, a download is "code" alone, and an own row is its request list. The table
 * is constant and built at compile time, so it needs no setup call and no lock.
 */
#include "wire/endpoints.h"

#include <algorithm>

#include "wire/assert.h"

namespace homerig {
namespace {

using namespace paths;
namespace m = keys::mirror;
namespace f = fields;

// In the rows below an unqualified kPc, kHouse or kSalary is a path, because the paths namespace
// is opened above. Store keys and form fields with the same names must keep their keys::, m:: or
// f:: prefix.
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
// One store key may appear in several rows: keys::kBalance is here, in kMoneyBit and in
// kInformationFields. The kinds may differ only as RoundedFloat and Float do, since both read as a
// float on the wire.
constexpr WireField kBit[] = {{"bitcoin", keys::kBalance, R}};
// request_mismatch compares these names exactly, so the mixed case of "Check_House" beside
// "debit_house" is part of the format.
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
constexpr WireField kInformationFields[] = {{f::kProfit.name, keys::kProfitSec, F},
                                            {f::kBitcoin.name, keys::kBalance, F},
                                            {f::kBalance.name, keys::kBalanceDollars, I},
                                            {f::kPc.name, m::kPc, I},
                                            {f::kHouse.name, m::kHouse, I},
                                            {f::kCpu.name, m::kCpu, I},
                                            {f::kPower.name, m::kPower, I},
                                            {f::kMotherboard.name, m::kMotherboard, I},
                                            {f::kGraphic.name, m::kGraphic, I},
                                            {f::kFanUpgrade.name, keys::kFanUpgrade, I},
                                            {f::kFanTimer.name, keys::kFanTimer, I},
                                            {f::kProfitOld.name, keys::kProfitOld, F}};
// The house upload (the company registration shares its path).
constexpr WireField kHouseBalanceFields[] = {{f::kBalance.name, keys::kBalanceDollars, I},
                                             {f::kHouse.name, m::kHouse, I}};

// Downloads: the reply's value.
constexpr WireField kBitcoinValue[] = {{"", keys::kBalance, F}};
// A download's wire name is empty because the value is the reply itself and not a form field. Each
// of these arrays holds a single entry, as the Download role answers just one value.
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
// The three house debt values are uploaded together by kHouseDebitFields but read back one path at
// a time. The shared store key is what joins the two directions, so a key changed here must change
// there too.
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
// Only the key shows the pairing here: what kTimeOldFields uploads as "time" is answered by
// kDailyT, and what kTimesFields uploads as "times" is answered by kDailyR.
constexpr WireField kDailyTValue[] = {{"", keys::kTimeOldD, I}};
constexpr WireField kDailyRValue[] = {{"", keys::kTimes, I}};
constexpr WireField kDollarsValue[] = {{"", keys::kBalanceDollars, I}};
// Answered by handlers of their own, but with one mirrored value.
constexpr WireField kProfitInformationValue[] = {{"", keys::kProfitInformation, F}};

// The requests of the endpoints answered by handlers of their own, field by field as the game
// writes them.
constexpr RequestField kByCode[] = {f::kCode};
constexpr RequestField kByName[] = {f::kName};
constexpr RequestField kGetEmailRequest[] = {f::kUsername, f::kEmail, f::kCode};
constexpr RequestField kSystemInfRequest[] = {f::kCode, f::kRegistrationDate, f::kVersion,
                                              f::kAddress};
// After the name and the code this repeats the fields of kInformationFields in the same order.
// Both lists are needed: carries and request_mismatch read only this one for an own row, while the
// other ties the fields to store keys.
constexpr RequestField kInformationRequest[] = {
    f::kName, f::kCode,  f::kProfit,      f::kBitcoin, f::kBalance,    f::kPc,       f::kHouse,
    f::kCpu,  f::kPower, f::kMotherboard, f::kGraphic, f::kFanUpgrade, f::kFanTimer, f::kProfitOld};
// The row for this request names no mirrored fields, so the table ties none of these values to a
// store key, not even f::kProfit, which the information report does mirror.
constexpr RequestField kAddUserRequest[] = {f::kCode,           f::kPcFlags,        f::kUpgrades,
                                            f::kStarredDollars, f::kStarredBitcoin, f::kProfit};
constexpr RequestField kRegularRequest[] = {f::kCode, f::kReentryWord};
// The income screen's report carries "Profit"; the download of the same value does not.
constexpr RequestField kOpenProfitRequest[] = {sometimes(f::kProfitReport), f::kCode};
constexpr RequestField kOpenCourseRequest[] = {f::kCourse};
// The house upload carries the balance and the house, the company registration the logo and name.
constexpr RequestField kHouseBalanceRequest[] = {f::kCode, sometimes(f::kBalance),
                                                 sometimes(f::kHouse), sometimes(f::kLogo),
                                                 sometimes(f::kCompanyName)};
// A friend's own status asks with "code" alone; a slot lookup adds "num", a slot's score "score".
constexpr RequestField kFriendsListRequest[] = {f::kCode, sometimes(f::kSlot),
                                                sometimes(f::kWithScore)};
constexpr RequestField kDeleteFriendRequest[] = {f::kCode, f::kFriendPlayer};
// "balance", the dollars the game held as it sent, came later: the handler takes a request without
// it from an older game.
constexpr RequestField kSendMoneyRequest[] = {f::kCode, f::kDollars, f::kBalance};
constexpr RequestField kFriendsCheckRequest[] = {
    f::kCode,
    f::kParticipants[0],
    f::kParticipants[1],
    f::kParticipants[2],
    f::kParticipants[3],
    f::kParticipants[4],
};
// Takes the same five participants as kFriendsCheckRequest, but the kind and the length come
// before them, and request_mismatch refuses another order.
constexpr RequestField kFriendsCompRequest[] = {
    f::kCode,
    f::kCompetitionKind,
    f::kCompetitionLength,
    f::kParticipants[0],
    f::kParticipants[1],
    f::kParticipants[2],
    f::kParticipants[3],
    f::kParticipants[4],
};
constexpr RequestField kFriendRequestRequest[] = {f::kCode, f::kFriendTyped};
constexpr RequestField kFriendAnswerRequest[] = {f::kCode, f::kFriendCode, f::kAccept};
constexpr RequestField kTransfersReceivedRequest[] = {f::kCode, f::kTransferNumber};
// The player is given by name and not by code here, so carries answers false for f::kCode on this
// endpoint.
constexpr RequestField kLeaderboardUpdateRequest[] = {f::kName, f::kMoney, f::kPastFirstRun};
constexpr RequestField kPlaceRequest[] = {f::kPlaceWord};
constexpr RequestField kCompanyCapitalRequest[] = {f::kCode, f::kCapital};
constexpr RequestField kCompanyPlaceRequest[] = {f::kCode, f::kCompanyPlace};
// Shared by the four worker endpoints, which differ only in their path.
constexpr RequestField kWorkerRequest[] = {f::kCode, f::kWorker};
constexpr RequestField kBanRealRequest[] = {f::kCheck};

// Builds an own row. The request comes first because each own row states it, even as {}, while few
// mirror anything and only kOpenAd is not a Post. The spans keep no copy, so the arrays passed in
// must outlive the table, as the constants above do.
constexpr Endpoint own(std::string_view path, std::span<const RequestField> request,
                       std::span<const WireField> mirrored = {}, HttpMethod method = Post) {
  return {path, method, Own, mirrored, false, request};
}

// Paths must be unique: find_endpoint stops at the first match, so a second row with the same path
// would never be found. The trailing true on kPc, kHouse and kProfitsec sets is_public; the other
// rows leave it false.
constexpr Endpoint kEndpoints[] = {
    // Account
    own(kCheckEm, kByCode),
    own(kFindUser, kByName),
    own(kGetEmail, kGetEmailRequest),
    own(kSystemInf, kSystemInfRequest),
    own(kCheckConnection, kByCode),
    own(kCheckInf, kByCode),
    own(kGetInformationOnce, kInformationRequest, kInformationFields),
    own(kAddUser, kAddUserRequest),
    own(kRegular, kRegularRequest),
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
    own(kGetAll, kByCode),
    own(kOpenProfit, kOpenProfitRequest, kProfitInformationValue),
    {kDollars, Post, Down, kDollarsValue},
    own(kOpenCourse, kOpenCourseRequest),
    own(kGetHouseBalance, kHouseBalanceRequest, kHouseBalanceFields),
    // Social
    own(kFriendsList, kFriendsListRequest),
    own(kName, kByCode),
    own(kDeleteFriend, kDeleteFriendRequest),
    own(kSendMoney, kSendMoneyRequest),
    own(kFriendsCheck, kFriendsCheckRequest),
    own(kFriendsComp, kFriendsCompRequest),
    own(kStopComp, kByCode),
    own(kHisFriendsLead, kByCode),
    own(kFriendRequest, kFriendRequestRequest),
    own(kFriendRequests, kByCode),
    own(kFriendAnswer, kFriendAnswerRequest),
    own(kTransfersWaiting, kByCode),
    own(kTransfersReceived, kTransfersReceivedRequest),
    own(kFriendDeclines, kByCode),
    own(kCompetition, kByCode),
    // Leaderboards and companies
    own(kLeaderboardUpdate, kLeaderboardUpdateRequest),
    own(kHisPlace, kByName),
    own(kPlace, kPlaceRequest),
    own(kNextPlace, kByCode),
    own(kLeaderboardDate, {}),
    own(kCompanyTaken, kByName),
    // The company and the virus battle
    own(kCompanyStatus, kByCode),
    own(kCompanyProfit, kByCode),
    own(kCompanyPeople, kByCode),
    own(kCompanyCapital, kCompanyCapitalRequest),
    own(kCompanyPlace, kCompanyPlaceRequest),
    own(kWorkerProfit, kWorkerRequest),
    own(kWorkerSalary, kWorkerRequest),
    own(kWorkerOnline, kWorkerRequest),
    own(kWorkerPc, kWorkerRequest),
    own(kBattle, kByCode),
    // Bans and ads
    own(kBan, kByCode),
    own(kSolution, kByCode),
    own(kBanReal, kBanRealRequest),
    own(kGetAds, kByCode),
    own(kOpenAd, {}, {}, Get),
};

}  // namespace

// The view covers static storage, so it and pointers to its rows stay valid for the whole run.
std::span<const Endpoint> endpoints() { return kEndpoints; }

// Walks the table from the top and compares whole paths, case included: "/Cpu.php" finds its row,
// while "/cpu.php" or a path with a query string gives nullptr. Use this one for a path that may
// be unknown.
const Endpoint* find_endpoint(std::string_view path) {
  const auto it = std::find_if(std::begin(kEndpoints), std::end(kEndpoints),
                               [&](const Endpoint& e) { return e.path == path; });
  return it == std::end(kEndpoints) ? nullptr : &*it;
}

const Endpoint& endpoint(std::string_view path) {
  const Endpoint* found = find_endpoint(path);
  // assertion_failed does not return, so the dereference below is reached only with a row in hand.
  HOMERIG_ASSERT(found != nullptr, "a path missing from the endpoint table");
  return *found;
}

// Rounding happens before the value is written, so RoundedFloat and Float are the same kind of
// request field. A kind added to ValueKind would also come out as Float until it is handled here.
RequestKind field_kind(ValueKind kind) {
  return kind == ValueKind::Int ? RequestKind::Int : RequestKind::Float;
}

// Own rows are searched in their request list alone, so "code" counts for them only when listed;
// the other two roles imply it.
bool carries(const Endpoint& e, const RequestField& field) {
  switch (e.role) {
    case EndpointRole::Own:
      return std::any_of(e.request.begin(), e.request.end(),
                         [&](const RequestField& listed) { return listed.is(field); });
    case EndpointRole::Upload:
      // The mirrored entry is turned into a request field before comparing. For kGetBit, "bitcoin"
      // is stored as RoundedFloat and so matches a Float field of that name, but not an Int one.
      return field.is(fields::kCode) ||
             std::any_of(e.fields.begin(), e.fields.end(), [&](const WireField& mirrored) {
               return field.is({mirrored.wire, field_kind(mirrored.kind)});
             });
    case EndpointRole::Download:
      return field.is(fields::kCode);
  }
  // The switch has no default, so a compiler can warn when a new role is not handled. This line
  // serves only a value outside the enumerators.
  return false;
}

std::optional<std::string> request_mismatch(const Endpoint& e, const Form& form) {
  // Text is made only for a mismatch: the game checks every request it sends.
  const auto reason = [&](std::string_view what, std::string_view name, std::string_view rest) {
    std::string text(e.path);
    text += what;
    text += name;
    text += rest;
    return text;
  };
  if (e.role == EndpointRole::Upload) {
    // The size is compared first, which also keeps form[0] from being read on an empty form.
    // kHouseDebitFields has three entries, so its form must have four fields, with "code" in
    // front.
    bool exact = form.size() == e.fields.size() + 1 && form[0].name == fields::kCode.name;
    // Offset by one because form[0] is "code". Only names are compared; the values are not looked
    // at.
    for (std::size_t i = 0; exact && i < e.fields.size(); ++i) {
      exact = form[i + 1].name == e.fields[i].wire;
    }
    if (exact) return std::nullopt;
    return reason(": an upload carries \"code\" and then its fields of the table, in order", "",
                  "");
  }
  if (e.role != EndpointRole::Own) return std::nullopt;
  // The form's fields must be found in the row one after another; a required field passed over
  // on the way is missing.
  std::size_t next = 0;
  // Runs one pass more than there are fields. In that last pass the target is the end of the row,
  // so required fields after the last one sent are reported as missing too. An empty form gets
  // only this pass, which is how it matches a row with an empty request.
  for (std::size_t sent = 0; sent <= form.size(); ++sent) {
    // next is the first entry of the row not yet matched or passed over, and at is where the
    // current field is found. Neither moves backwards, which enforces both the order and the limit
    // of one use per field.
    std::size_t at = next;
    if (sent == form.size()) {
      at = e.request.size();
    } else {
      while (at < e.request.size() && e.request[at].name != form[sent].name) ++at;
      // The search began at next, so a repeated or late field looks the same here as an unknown
      // one; hence the single message for all three.
      if (at == e.request.size()) {
        return reason(
            ": the field \"", form[sent].name,
            "\" is not one of the endpoint's, or is out of the table's order or repeated");
      }
    }
    // Entries between the last match and this one were left out by the sender, which only optional
    // ones may be. For kFriendsListRequest, "code" then "score" passes over the optional "num" at
    // position 1 and is accepted, while "num" alone fails because "code" at position 0 is
    // required.
    for (; next < at; ++next) {
      if (!e.request[next].optional) {
        return reason(": the field \"", e.request[next].name, "\" is missing");
      }
    }
    // Steps past the matched entry so that it cannot match again. After the last pass the value
    // goes one beyond the row, but it is no longer used.
    ++next;
  }
  return std::nullopt;
}

}  // namespace homerig
