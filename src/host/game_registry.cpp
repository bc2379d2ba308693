/*
 * Fills one registry with the game's component types, each paired with a text name. That registry
 * is then handed to both the screen catalog, through load_screens, and the Runtime, through
 * GameSession, so it should be filled before either of them gets it. Types are added here directly
 * or, for part of the net code, by register_downloads and register_uploads, which write to the
 * same registry. One set of names spans all the rooms, so a name taken in one room is taken in the
 * others too.
 */
#include "host/game_registry.h"

#include "ads/ad_choice.h"
#include "ads/ads_initializer.h"
#include "ads/ads_manager.h"
#include "ads/interstitial_ads.h"
#include "ads/rewarded_ads.h"
#include "ads/video_status.h"
#include "company/business.h"
#include "economy/away.h"
#include "economy/balance_displays.h"
#include "economy/buy_upgrade.h"
#include "economy/cooler.h"
#include "economy/exchange.h"
#include "economy/first_steps.h"
#include "economy/goal.h"
#include "economy/home_screens.h"
#include "economy/owned_markers.h"
#include "economy/pc_screen.h"
#include "economy/profit.h"
#include "economy/promo_code.h"
#include "economy/property_offers.h"
#include "finance/bank.h"
#include "finance/bank_animation.h"
#include "finance/daily_reward.h"
#include "finance/mining_stopped.h"
#include "finance/work.h"
#include "minigames/battle.h"
#include "minigames/flying.h"
#include "minigames/tap_sequence.h"
#include "net/bans.h"
#include "net/downloads.h"
#include "net/downloads_tiers.h"
#include "net/registration_code.h"
#include "net/registration_guards.h"
#include "net/registration_reports.h"
#include "net/registration_server.h"
#include "net/registration_version.h"
#include "net/restore.h"
#include "net/uploads.h"
#include "net/uploads_ownership.h"
#include "social/friend_requests.h"
#include "social/friends_get_money.h"
#include "social/friends_make_competition.h"
#include "social/friends_notice.h"
#include "social/friends_people_choose.h"
#include "social/friends_rows.h"
#include "social/friends_send_money.h"
#include "social/friends_show.h"
#include "social/friends_show_competion.h"
#include "social/friends_system.h"
#include "social/leaderboard_views.h"
#include "ui/achievements.h"
#include "ui/change_scene.h"
#include "ui/fx.h"
#include "ui/manual.h"
#include "ui/music.h"
#include "ui/object_animations.h"
#include "ui/part_level.h"
#include "ui/player_code.h"
#include "ui/settings_screen.h"
#include "ui/studio_link.h"
#include "ui/time_away.h"
#include "ui/transitions.h"
#include "ui/whats_new.h"

namespace homerig {

// The rooms in the order of the layout, bottom first.
void register_game_components(Registry& r) {
  // economy: income, displays, promo codes, the exchange
  r.add<Profit>("Profit");
  // The text is the key, odd spelling included. Correcting it would make a different name, and
  // anything that still asks for the old one would no longer match. The same goes for the other
  // unusual spellings below.
  r.add<Aimation_Manager_Text>("Aimation_Manager_Text");
  r.add<Balance>("Balance");
  r.add<Balance_Dollars>("Balance_Dollars");
  r.add<ProfitSecShow>("ProfitSecShow");
  r.add<ProfitShow>("ProfitShow");
  r.add<Away_profit>("Away_profit");
  r.add<Starts>("Starts");
  r.add<CheckPomocode>("CheckPomocode");
  r.add<Have>("Have");
  // economy: the rigs, their upgrades, the cooler and the shops
  r.add<BuyUpgrade>("BuyUpgrade");
  r.add<Cooler>("Cooler");
  // Buy here is a component type of its own. Work also has a method called Buy, which this
  // registration does not touch, so check which of the two a search has found before renaming
  // either.
  r.add<Buy>("Buy");
  r.add<BuyHouse>("BuyHouse");
  r.add<BuyCar>("BuyCar");
  r.add<Checkbought>("Checkbought");
  // A separate type from the one on the line above, though the names differ just by a capital
  // letter and a digit. C++ tells them apart by exact case, so copy the one you need letter for
  // letter.
  r.add<CheckBought1>("CheckBought1");
  r.add<CheckHouse>("CheckHouse");
  r.add<CheckCar>("CheckCar");
  r.add<ChoosePC>("ChoosePC");
  r.add<Change_House>("Change_House");
  r.add<Property>("Property");
  r.add<First_Steps>("First_Steps");
  r.add<Goal>("Goal");

  // finance
  r.add<Bank>("Bank");
  r.add<Bank_Animation>("Bank_Animation");
  r.add<Bank_Animation_Close>("Bank_Animation_Close");
  // Work shows the shape a new component takes: it derives from Component and has a static
  // describe that takes a Schema of its own type. Besides its line here it needs its header
  // included above, because add is given the type itself.
  r.add<Work>("Work");
  r.add<Daily_Reward>("Daily_Reward");
  r.add<Mining_Stopped>("Mining_Stopped");

  // net: registration and sign-in
  r.add<SendEmail>("SendEmail");
  r.add<Server>("Server");
  r.add<Inf>("Inf");
  r.add<GetInformationOnce>("GetInformationOnce");
  r.add<System_Information>("System_Information");
  r.add<Fail_Version>("Fail_Version");
  r.add<Check_Internet>("Check_Internet");
  r.add<Reenter>("Reenter");
  // net: downloads, uploads and the restore
  register_downloads(r);
  // The call just above has already put the downloads' names into r, so a name added from here on
  // must differ from those as well as from the ones in this function.
  r.add<Cpu>("Cpu");
  r.add<MotherBoard>("MotherBoard");
  r.add<Power>("Power");
  r.add<GraphicCard>("GraphicCard");
  r.add<Pc>("Pc");
  // House, BuyHouse, CheckHouse and Change_House are four separate registrations, so renaming one
  // leaves the other three as they are.
  r.add<House>("House");
  // A type that this call registers must not get a line of its own here too, since the second add
  // of its name would stop the program.
  register_uploads(r);
  r.add<Get_House_balance>("Get_House_balance");
  r.add<Get_PC_Up_money_profit>("Get_PC_Up_money_profit");
  r.add<Get_All>("Get_All");
  // net: bans
  r.add<Ban>("Ban");
  r.add<BanInfo>("BanInfo");

  // social: friends, their requests, transfers both ways
  r.add<Friends_System>("Friends_System");
  r.add<Friends_Show>("Friends_Show");
  r.add<Friends_People_Choose>("Friends_People_Choose");
  r.add<Friends_Rows>("Friends_Rows");
  r.add<Friends_Add>("Friends_Add");
  r.add<Friends_Incoming>("Friends_Incoming");
  r.add<Friends_Send_Money>("Friends_Send_Money");
  r.add<Friends_Get_Money>("Friends_Get_Money");
  r.add<Friends_Notice>("Friends_Notice");
  // social: competitions
  r.add<Friends_Make_Competition>("Friends_Make_Competition");
  // Competion here and Competition on the line above are both exact, so a search for one spelling
  // misses the other.
  r.add<Friends_Show_Competion>("Friends_Show_Competion");
  // social: leaderboards
  r.add<FirstPlace>("FirstPlace");
  r.add<SecondPlace>("SecondPlace");
  r.add<ThirdPlace>("ThirdPlace");
  r.add<ForthPlace>("ForthPlace");
  r.add<FifthPlace>("FifthPlace");
  r.add<YourPlace>("YourPlace");
  r.add<Next_Place>("Next_Place");
  r.add<Open_date>("Open_date");

  // ads
  r.add<WhichAD>("WhichAD");
  r.add<AdChanger>("AdChanger");
  r.add<AdsManager>("AdsManager");
  r.add<AdsInitializer>("AdsInitializer");
  r.add<InterstitialAds>("InterstitialAds");
  r.add<RewardedAds>("RewardedAds");
  r.add<Video_Status>("Video_Status");
  r.add<Ad>("Ad");

  // company
  r.add<Business>("Business");

  // minigames: the flying game, the virus battle, the tap-sequence game
  r.add<Bird>("Bird");
  // The trailing underscore is part of both the type and its registered name.
  r.add<Game_>("Game_");
  r.add<Pipes>("Pipes");
  // Attack builds its roster field names in a loop, three for each stem, some of them ending in
  // _damage or _health. A search for such a whole name may therefore find no literal in its
  // describe, though the field exists.
  r.add<Attack>("Attack");
  r.add<Mini_Game>("Mini_Game");
  r.add<Mini_game_lose>("Mini_game_lose");
  r.add<Checker>("Checker");

  // ui: screen changes and the start-up
  r.add<ChangeScene>("ChangeScene");
  r.add<ChangeSceneIntro>("ChangeSceneIntro");
  r.add<ChangeResolutionSettings>("ChangeResolutionSettings");
  r.add<SetResolution>("SetResolution");
  r.add<Checkpoint_Intro>("Checkpoint_Intro");
  // ui: settings, sound, the studio link
  r.add<Settings>("Settings");
  r.add<Music>("Music");
  r.add<Fx>("Fx");
  r.add<Instagram>("Instagram");
  r.add<OpenLink>("OpenLink");
  // ui: the tour, the summary, object animations
  r.add<Manual>("Manual");
  r.add<Whats_new>("Whats_new");
  r.add<Time_Away>("Time_Away");
  r.add<Away_Notice>("Away_Notice");
  r.add<TurnActive>("TurnActive");
  r.add<Animation_On>("Animation_On");
  r.add<Animation_Off>("Animation_Off");
  r.add<Home_Scene_Animation>("Home_Scene_Animation");
  r.add<On_Object_In>("On_Object_In");
  // ui: displays
  r.add<Player_Code>("Player_Code");
  r.add<Part_Level>("Part_Level");
  // ui: the milestones
  r.add<Achievements>("Achievements");
}

}  // namespace homerig
