#pragma once
// Every endpoint of the game server, once: its path, its method, the fields of the requests the
// game writes to it, and for the endpoints that carry mirrored values, which form field (or the
// reply) is which store key, of which kind. The game's requests, the server's routes and handlers,
// mirror and restore, and the route tests read this table; nothing else writes a path.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "wire/form.h"
#include "wire/keys.h"
#include "wire/request_fields.h"

namespace homerig {

// How a value travels as text. RoundedFloat is a float that the game rounds to four decimals
// before it writes it; on the wire it reads as any float.
enum class ValueKind { Int, Float, RoundedFloat };

// One mirrored value: the form field that carries it (empty for a download's reply) and the store
// key (or mirror key) it is kept under.
struct WireField {
  std::string_view wire;
  std::string_view key;
  ValueKind kind;
};

enum class EndpointRole {
  Upload,    // "code", then its fields, all required, written to the mirror; extras are ignored
  Download,  // "code"; answers the one mirrored value of its only field
  Own,       // answered by a handler of its own; `request` lists the fields the game sends, and
             // `fields` which of them (or the reply) it mirrors, if any
};

struct Endpoint {
  std::string_view path;
  HttpMethod method = HttpMethod::Post;
  EndpointRole role = EndpointRole::Own;
  std::span<const WireField> fields = {};
  bool is_public = false;  // a download another player's profile may read
  // Own rows: every field the game's requests carry, in the order it writes them; a field marked
  // optional is left out of some of them. Uploads and downloads carry what their role says.
  std::span<const RequestField> request = {};
};

namespace paths {
// Account
inline constexpr std::string_view kCheckEm = "/CheckEm.php";
inline constexpr std::string_view kFindUser = "/find_user.php";
inline constexpr std::string_view kGetEmail = "/Users/GetEmail.php";
inline constexpr std::string_view kSystemInf = "/System_inf.php";
inline constexpr std::string_view kCheckConnection = "/Check_Connection.php";
inline constexpr std::string_view kCheckInf = "/Check_inf.php";
inline constexpr std::string_view kGetInformationOnce = "/GetInformationOnce.php";
inline constexpr std::string_view kAddUser = "/Users/AddUser.php";
inline constexpr std::string_view kRegular = "/Users/Regular.php";
// Mirror uploads
inline constexpr std::string_view kGetMoneyBit = "/Get_Money_Bit.php";
inline constexpr std::string_view kGetBit = "/Get_Bit.php";
inline constexpr std::string_view kGetHouseDebit = "/Get_housedebit.php";
inline constexpr std::string_view kGetPcDebit = "/Get_pcdebit.php";
inline constexpr std::string_view kGetScore = "/Get_Score.php";
inline constexpr std::string_view kGetWork = "/Get_Work.php";
inline constexpr std::string_view kGetCooler = "/Get_Profit_ProfitNew_Cooler.php";
inline constexpr std::string_view kGetPcUp = "/Get_PC_Up_money_profit.php";
inline constexpr std::string_view kTimeOldSend = "/time_old_send.php";
inline constexpr std::string_view kTimes = "/times.php";
inline constexpr std::string_view kHealthPlayer = "/Health_Player.php";
// Mirror downloads
inline constexpr std::string_view kBitcoin = "/bitcoin.php";
inline constexpr std::string_view kCpu = "/Cpu.php";
inline constexpr std::string_view kMotherBoard = "/MotherBoard.php";
inline constexpr std::string_view kPower = "/Power.php";
inline constexpr std::string_view kGraphicCard = "/GraphicCard.php";
inline constexpr std::string_view kFantimer = "/Fantimer.php";
inline constexpr std::string_view kFanupgrade = "/Fanupgrade.php";
inline constexpr std::string_view kPc = "/Pc.php";
inline constexpr std::string_view kHouse = "/House.php";
inline constexpr std::string_view kProfitsec = "/Profitsec.php";
inline constexpr std::string_view kProfitOld = "/ProfitOld.php";
inline constexpr std::string_view kHouseDebit = "/House_debit.php";
inline constexpr std::string_view kHouseDebitInt = "/House_debit_int.php";
inline constexpr std::string_view kHouseDebitTime = "/House_debit_time.php";
inline constexpr std::string_view kPcDebit = "/Pc_debit.php";
inline constexpr std::string_view kPcDebitInt = "/Pc_debit_int.php";
inline constexpr std::string_view kPcDebitTime = "/Pc_debit_time.php";
inline constexpr std::string_view kSalary = "/Salary.php";
inline constexpr std::string_view kSalaryCost = "/Salary_cost.php";
inline constexpr std::string_view kSalaryMoney = "/Salary_money.php";
inline constexpr std::string_view kScore = "/Score.php";
inline constexpr std::string_view kTimeWork = "/Time_work.php";
inline constexpr std::string_view kDailyT = "/daily_t.php";
inline constexpr std::string_view kDailyR = "/daily_r.php";
// Restore and economy
inline constexpr std::string_view kGetAll = "/GetAll.php";
inline constexpr std::string_view kOpenProfit = "/OpenProfit.php";
inline constexpr std::string_view kDollars = "/Dollars.php";
inline constexpr std::string_view kOpenCourse = "/OpenCourse.php";
inline constexpr std::string_view kGetHouseBalance = "/Get_House_balance.php";
// Social
inline constexpr std::string_view kFriendsList = "/friends_list.php";
inline constexpr std::string_view kName = "/Name.php";
inline constexpr std::string_view kDeleteFriend = "/Delete_Friend.php";
inline constexpr std::string_view kSendMoney = "/Send_money.php";
inline constexpr std::string_view kFriendsCheck = "/friends_check.php";
inline constexpr std::string_view kFriendsComp = "/friends_Comp.php";
inline constexpr std::string_view kStopComp = "/Stop_Comp.php";
inline constexpr std::string_view kHisFriendsLead = "/Leaderboard/His_Friends_Lead.php";
// Friend requests and their declines, transfer receipts, the player's competition (ours;
// docs/server.md)
inline constexpr std::string_view kFriendRequest = "/Friend_Request.php";
inline constexpr std::string_view kFriendRequests = "/Friend_Requests.php";
inline constexpr std::string_view kFriendAnswer = "/Friend_Answer.php";
inline constexpr std::string_view kTransfersWaiting = "/Transfers_Waiting.php";
inline constexpr std::string_view kTransfersReceived = "/Transfers_Received.php";
inline constexpr std::string_view kFriendDeclines = "/Friend_Declines.php";
inline constexpr std::string_view kCompetition = "/Competition.php";
// Leaderboards and companies
inline constexpr std::string_view kLeaderboardUpdate = "/Leaderboard/Leaderboard_.php";
inline constexpr std::string_view kHisPlace = "/Leaderboard/His_Place.php";
inline constexpr std::string_view kPlace = "/Leaderboard/Places/Place.php";
inline constexpr std::string_view kNextPlace = "/Leaderboard/Next_place.php";
inline constexpr std::string_view kLeaderboardDate = "/Leaderboard/date.php";
inline constexpr std::string_view kCompanyTaken = "/Leaderboard/Leaderboard.php";
// The company and the virus battle
inline constexpr std::string_view kCompanyStatus = "/Company_status.php";
inline constexpr std::string_view kCompanyProfit = "/Company_profit.php";
inline constexpr std::string_view kCompanyPeople = "/Company_people.php";
inline constexpr std::string_view kCompanyCapital = "/Company_capital.php";
inline constexpr std::string_view kCompanyPlace = "/Company_place.php";
inline constexpr std::string_view kWorkerProfit = "/Worker_profit.php";
inline constexpr std::string_view kWorkerSalary = "/Worker_salary.php";
inline constexpr std::string_view kWorkerOnline = "/Worker_online.php";
inline constexpr std::string_view kWorkerPc = "/Worker_pc.php";
inline constexpr std::string_view kBattle = "/Battle.php";
// Bans and ads
inline constexpr std::string_view kBan = "/Users/Ban.php";
inline constexpr std::string_view kSolution = "/Users/Solution.php";
inline constexpr std::string_view kBanReal = "/Users/Ban_real.php";
inline constexpr std::string_view kGetAds = "/Get_Ads.php";
inline constexpr std::string_view kOpenAd = "/OpenAd.php";
}  // namespace paths

// Every endpoint, in the order above.
std::span<const Endpoint> endpoints();
// The endpoint of a path, or nullptr.
const Endpoint* find_endpoint(std::string_view path);
// The endpoint of a path the game itself names; a path missing from the table is a bug and stops
// the program.
const Endpoint& endpoint(std::string_view path);

// The kind of field a mirrored value travels in.
RequestKind field_kind(ValueKind kind);

// Whether the game's requests to the endpoint carry that field (name and kind), always or
// sometimes: an Own row's `request`, an upload's "code" and fields, a download's "code".
bool carries(const Endpoint& endpoint, const RequestField& field);

// Why a form is not one the game may send to the endpoint, or nullopt when it is: an Own row's
// form holds the row's fields in the row's order, each at most once, none left out that is not
// optional; an upload's form is "code" and then exactly its fields. Downloads are not checked.
std::optional<std::string> request_mismatch(const Endpoint& endpoint, const Form& form);

}  // namespace homerig
