#pragma once
// The catalogue of store keys. Every key text of the game is written here once; code names the
// constant or the family builder, never the text.

#include <string>
#include <string_view>

namespace homerig::keys {

// Balances and income
inline constexpr std::string_view kBalance = "balance";
inline constexpr std::string_view kBalanceDollars = "balancedollars";
inline constexpr std::string_view kProfitSec = "profitsec";
inline constexpr std::string_view kProfitInformation = "profit_information";
inline constexpr std::string_view kProfit = "profit";
// 1 once the first launch's income is set (lower-case t; "Tutorial" is another key).
inline constexpr std::string_view kFirstIncomeGiven = "tutorial";
inline constexpr std::string_view kTime = "time";
inline constexpr std::string_view kMoneyWn = "money_wn";
inline constexpr std::string_view kCourse = "course";

// PCs
inline constexpr std::string_view kPc = "pc";  // tier of the last PC download
// Set to 1 before every PC purchase: an offer that requires it can always be bought.
inline constexpr std::string_view kPcAlwaysMet = "AlwaysOne";

// Cooling
inline constexpr std::string_view kFanTimer = "fan_timer";
inline constexpr std::string_view kFanUpgrade = "fanupgrade";
inline constexpr std::string_view kCostFanUpgrade = "costfanupgrade";
inline constexpr std::string_view kTime1 = "time1";
inline constexpr std::string_view kTutorialFan = "tutorialfan";
inline constexpr std::string_view kProfitOld = "profitold";

// Houses and cars
inline constexpr std::string_view kHouse = "house";  // prefix of the house download's key
// The same for houses (lower-case o: another key than the PCs').
inline constexpr std::string_view kHouseAlwaysMet = "Alwaysone";

// Bank
inline constexpr std::string_view kDebitPc = "debit_pc";
inline constexpr std::string_view kDebitHouse = "debit_house";
inline constexpr std::string_view kPcTime = "pc_time";
inline constexpr std::string_view kHouseTime = "house_time";
inline constexpr std::string_view kCheckPc = "Check_PC";
inline constexpr std::string_view kCheckHouse = "Check_House";

// Work
inline constexpr std::string_view kSalary = "salary";
inline constexpr std::string_view kCostSalary = "cost_salary";
inline constexpr std::string_view kSalaryMoney = "salary_money";
inline constexpr std::string_view kTimeWork = "time_work";
inline constexpr std::string_view kSalaryGame = "salary_game";

// Daily reward
inline constexpr std::string_view kTimeOldD = "time_old_d";
inline constexpr std::string_view kTimes = "times";

// Account and server link
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kName = "name";
// 1 once past the first run: a name accepted, or a PC already owned (capital T).
inline constexpr std::string_view kPastFirstRun = "Tutorial";
inline constexpr std::string_view kTutorialEmail = "TutorialEmail";
inline constexpr std::string_view kTutorialInf = "Tutorial_Inf";
inline constexpr std::string_view kCheckY = "check_y";
inline constexpr std::string_view kLeaderboard = "Leaderboard";
inline constexpr std::string_view kBan = "ban";
inline constexpr std::string_view kSolution = "solution";

// Company
inline constexpr std::string_view kCompanyName = "company_name";
inline constexpr std::string_view kLogo = "logo";
inline constexpr std::string_view kCapital = "capital";
inline constexpr std::string_view kTimeBusiness = "time_business";
inline constexpr std::string_view kProfitBusiness = "profit_business";
inline constexpr std::string_view kPeople = "people";
inline constexpr std::string_view kPeopleInf = "people_inf";
inline constexpr std::string_view kStatus = "status";
// The texts of the ranking's ten places, first to tenth, as the game spells them.
inline constexpr std::string_view kCompanyPlaces[10] = {
    "first", "second", "third", "forth", "fifth", "sixth", "seventh", "eighth", "nineth", "tenth"};
inline constexpr std::string_view kWorkerProfit = "worker_profit";
inline constexpr std::string_view kWorkerSalary = "worker_salary";
inline constexpr std::string_view kWorkerOnline = "worker_online";
inline constexpr std::string_view kWorkerPc = "worker_pc";

// Mini-games
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kBestScore = "best_score";
inline constexpr std::string_view kScoreMoney = "score_money";
inline constexpr std::string_view kCondition = "condition";
// The tap-sequence game's shared state (its sequence is the family sequence_cell below).
inline constexpr std::string_view kSequenceLevel = "level";  // lower-case l, unlike kLevel
inline constexpr std::string_view kLevelCheck = "level_check";
inline constexpr std::string_view kCheckPlayGame = "check_play_game";
inline constexpr std::string_view kCheckGame = "check_game";
inline constexpr std::string_view kColour = "col";
// The virus battle's four values, and the roster: each stem names a count, and with "_damage"
// and "_health" after it the fighter's damage and health; eleven viruses, then eleven
// antivirus programs.
inline constexpr std::string_view kDamagePlayer = "damage_player";
inline constexpr std::string_view kHealthPlayer = "health_player";
inline constexpr std::string_view kDamageEnemy = "damage_enemy";
inline constexpr std::string_view kHealthEnemy = "health_enemy";
inline constexpr std::string_view kCostFiles = "cost_files";
inline constexpr std::string_view kRosterStems[22] = {
    "brain",      "jerusalem", "moriss",   "michelangelo", "win95",        "melissa",
    "nimda",      "doom",      "storm",    "mebroot",      "conficker",    "cylance_en",
    "malware_en", "trend_en",  "panda_en", "bull_en",      "kaspersky_en", "avira_en",
    "mcafee_en",  "total_en",  "bit_en",   "norton_en"};

// Friends
inline constexpr std::string_view kPersonScene = "person_scene";
// The highest transfer number whose dollars were added to "balancedollars" (ours: the receipt of
// transfers adds each number once), as decimal text: the numbers follow the server's clock and
// are past 32 bits.
inline constexpr std::string_view kTransferMark = "transfer_mark";
// The same as an integer, where games kept it while the numbers were counts: read as the least
// the mark can be, so a profile of then adds nothing twice; no longer written.
inline constexpr std::string_view kTransferReceived = "transfer_received";
// Ours: raised by one each time the game makes a friendship (a request accepted by either side),
// so that the list and the requests on the screen load again at once.
inline constexpr std::string_view kFriendsChanged = "friends_changed";
// Ours: what the home's notice has told of already: the codes of the friend requests, separated
// by ",", and the number of the competition ("/Competition.php").
inline constexpr std::string_view kNoticedRequests = "noticed_requests";
inline constexpr std::string_view kNoticedCompetition = "noticed_competition";

// Leaderboards
inline constexpr std::string_view kSceneManager = "scenemanager";

// Ours: the milestones reached, 1 each once reached (src/ui/achievements.h lists them).
namespace achievement {
inline constexpr std::string_view kFirstPc = "achievement_first_pc";
inline constexpr std::string_view kTier5 = "achievement_tier5";
inline constexpr std::string_view kTier10 = "achievement_tier10";
inline constexpr std::string_view kTier20 = "achievement_tier20";
inline constexpr std::string_view kPartsMaxed = "achievement_parts_maxed";
inline constexpr std::string_view kFirstHouse = "achievement_first_house";
inline constexpr std::string_view kWeekStreak = "achievement_week_streak";
inline constexpr std::string_view kFirstFriend = "achievement_first_friend";
inline constexpr std::string_view kCompany = "achievement_company";
inline constexpr std::string_view kMemory10 = "achievement_memory10";
}  // namespace achievement

// Advertising
inline constexpr std::string_view kAds = "Ads";
inline constexpr std::string_view kStopAds = "stop_ads";
inline constexpr std::string_view kTimerAd = "timerad";
inline constexpr std::string_view kOnInterstitialAdLoaded = "On_Interstitial_Ad_Loaded";
inline constexpr std::string_view kOnRewardedAdLoaded = "On_Rewarded_Ad_Loaded";

// Interface
inline constexpr std::string_view kMusic = "music";
inline constexpr std::string_view kFx = "fx";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kCheckResolution = "CheckResolution";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kResolution = "resolution";
inline constexpr std::string_view kCheckpoint = "checkpoint";
// Ours: what the return from a long absence found, kept until the player has read it: houses the
// bank took back and what they paid, why mining stopped (kAwayMiningCooler, kAwayMiningBank), and
// the length of the daily streak lost; and the claim ("time_old_d") whose streak was told lost,
// so that it is told once.
inline constexpr std::string_view kAwayHouses = "away_houses";
inline constexpr std::string_view kAwayPaid = "away_paid";
inline constexpr std::string_view kAwayMining = "away_mining";
inline constexpr std::string_view kAwayStreak = "away_streak";
inline constexpr std::string_view kAwayStreakClaim = "away_streak_claim";
inline constexpr int kAwayMiningCooler = 1;
inline constexpr int kAwayMiningBank = 2;

// Names the server's mirror keeps for values the game holds under no single store key: the
// current tier and best house, and that tier's four component levels.
namespace mirror {
inline constexpr std::string_view kPc = "pc";
inline constexpr std::string_view kHouse = "house";
inline constexpr std::string_view kCpu = "cpu";
inline constexpr std::string_view kMotherboard = "motherboard";
inline constexpr std::string_view kPower = "power";
inline constexpr std::string_view kGraphic = "graphic";
inline constexpr std::string_view kPcFlags = "pc_flags";   // the state report's flags text
inline constexpr std::string_view kUpgrades = "upgrades";  // the state report's levels text
inline constexpr std::string_view kHealth = "health";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kRegistrationDate = "data_reg";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kAddress = "ip";
}  // namespace mirror

inline constexpr int kTierCount = 20;
inline constexpr int kHouseCount = 5;
inline constexpr int kCarCount = 4;

// The four components of a PC, in the order the catalogue lists them.
enum class Part { CPU, MotherBoard, PowerSupply, GraphicCard };
inline constexpr Part kParts[] = {Part::CPU, Part::MotherBoard, Part::PowerSupply,
                                  Part::GraphicCard};

// Numbered families. Builders of the fixed families return a reference into a table made once, so
// the frame path allocates nothing; numbers outside the family give the same text built on the fly
// (kept alive until the next such call of the same builder on this thread).
const std::string& pc(int tier);                     // "pc7", tiers 1..20
const std::string& house(int n);                     // "house3", 1..5
const std::string& car(int n);                       // "car2", 1..4
const std::string& part_level(Part part, int tier);  // "CPU_upgrade_PC12", ...
const std::string& part_cost(Part part, int tier);   // "CPU_Upgrade_PC12_Cost", ...
std::string pc_suffix(std::string_view reply);       // "pc" + reply text, for a bad PC download
std::string house_suffix(std::string_view reply);    // "house" + reply text

// Friends and mini-game rows: built on demand.
std::string friend_code(int slot);        // "Code_3"
std::string friend_name(int slot);        // "Name_3"
std::string friend_avatar(int slot);      // "Ava_3"
std::string friend_background(int slot);  // "Back_3"
std::string competition_code(int slot);   // "Code_C_3"
// The competition table's copy of friend slot n, as the table's load writes it.
std::string table_player(int slot);       // "Friend_Player_3"
std::string table_status(int slot);       // "Friend_Status_3"
std::string table_place(int slot);        // "Friend_Place_3"
std::string table_name(int slot);         // "Friend_Name_3"
std::string table_background(int slot);   // "Friend_Back_3"
std::string table_avatar(int slot);       // "Friend_Ava_3"
std::string table_score(int slot);        // "Friend_Score_3"
std::string sequence_cell(int position);  // "sq4"
// Ours: 1 once the promo code with this text has paid (a code pays once per player).
std::string promo_used(std::string_view code);  // "promo_used_" + the code

}  // namespace homerig::keys
