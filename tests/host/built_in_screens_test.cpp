// The game's own screens (assets/screens/): they load, every screen they open exists, the shop
// offers agree with the PC and property catalogues, the owned markers are wired to their offers,
// and the downloads sit only where they cannot roll local progress back (docs/screens.md,
// "Downloads and uploads").

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/pc_catalog.h"
#include "economy/property_catalog.h"
#include "economy/property_offers.h"
#include "host/headless_game.h"
#include "net/downloads.h"
#include "net/uploads.h"
#include "ui/achievements.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr float kCanvasW = 540.0f, kCanvasH = 960.0f;

class BuiltInScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_ = new HeadlessGame();
    load_error_ =
        game_->catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game_->registry);
  }
  static void TearDownTestSuite() {
    delete game_;
    game_ = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(load_error_) << *load_error_; }

  static const std::map<int, std::shared_ptr<const ScreenDef>>& screens() {
    return game_->catalog.all();
  }
  static const ScreenDef& screen(int index) { return *game_->catalog.find(index); }

  static std::vector<const ComponentDef*> of_type(const ScreenDef& s, const std::string& type) {
    std::vector<const ComponentDef*> out;
    for (const ComponentDef& c : s.components)
      if (c.type == type) out.push_back(&c);
    return out;
  }
  static bool holds(const ScreenDef& s, const std::string& type) {
    return !of_type(s, type).empty();
  }
  // The value of a field the file sets; a test error when it sets none.
  static const FieldValue& value_of(const ComponentDef& c, const std::string& name) {
    const FieldDef* f = c.field(name);
    if (!f) throw std::out_of_range(c.id + " sets no field " + name);
    return f->value;
  }
  template <class V>
  static const V& field_as(const ComponentDef& c, const std::string& name) {
    return field_value<V>(value_of(c, name));
  }
  static std::string id_at(const ScreenDef& s, ObjectSlot slot) {
    return std::string(s.object_id(slot));
  }
  static const ComponentDef* component(const ScreenDef& s, const std::string& id) {
    for (const ComponentDef& c : s.components)
      if (c.id == id) return &c;
    return nullptr;
  }
  // Every object of the screen, children included, with its parent's size.
  static void each_object(const ScreenDef& s,
                          const std::function<void(const ObjectDef&, float, float)>& fn) {
    std::function<void(const std::vector<ObjectDef>&, float, float)> walk =
        [&](const std::vector<ObjectDef>& objects, float w, float h) {
          for (const ObjectDef& o : objects) {
            fn(o, w, h);
            walk(o.children, o.rect.w, o.rect.h);
          }
        };
    walk(s.objects, kCanvasW, kCanvasH);
  }
  static const ObjectDef* object(const ScreenDef& s, const std::string& id) {
    const ObjectDef* found = nullptr;
    each_object(s, [&](const ObjectDef& o, float, float) {
      if (o.id == id) found = &o;
    });
    return found;
  }
  // The component a control's tap runs, and the operation.
  static std::pair<const ComponentDef*, std::string> tap_of(const ScreenDef& s,
                                                            const ObjectDef& o) {
    const auto dot = o.on_tap.find('.');
    if (dot == std::string::npos) return {nullptr, ""};
    return {component(s, o.on_tap.substr(0, dot)), o.on_tap.substr(dot + 1)};
  }

  // Opens a screen in the shared game and gives its live component of that id, valid until the
  // next screen opens.
  template <class T>
  static T* live(int index, const std::string& id) {
    if (game_->runtime().current_index() != index) {
      if (auto e = game_->open(index)) {
        ADD_FAILURE() << *e;
        return nullptr;
      }
    }
    return static_cast<T*>(game_->runtime().screen()->component(id));
  }

  static HeadlessGame* game_;
  static std::optional<std::string> load_error_;
};

HeadlessGame* BuiltInScreens::game_ = nullptr;
std::optional<std::string> BuiltInScreens::load_error_;

// --- screens and indices -------------------------------------------------------------------------

// The int fields that hold a screen to open, found by name in every registered schema, so a new
// component with a `scene` field is checked without editing this test.
std::vector<std::pair<std::string, std::string>> screen_index_fields(const Registry& registry) {
  static const std::set<std::string> kNames = {"scene",  "Scene",  "Level",  "level", "Nothing",
                                               "scene1", "scene2", "scene3", "scene4"};
  // Fields of those names that count something else: the tap-sequence game's level.
  static const std::set<std::pair<std::string, std::string>> kNotScreens = {{"Mini_Game", "level"}};
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, type] : registry.types())
    for (const FieldSpec& f : type.fields)
      if (f.kind == FieldKind::Int && kNames.count(f.name) && !kNotScreens.count({name, f.name}))
        out.emplace_back(name, f.name);
  return out;
}

TEST_F(BuiltInScreens, HoldTheScreensTheGameOpensByNumber) {
  // Start, the home after choosing English, leaderboard, ban state 3, outdated version.
  for (int index : {0, 4, 8, 33, 75}) EXPECT_TRUE(game_->catalog.find(index)) << "screen " << index;
}

TEST_F(BuiltInScreens, EveryScreenTheyOpenExistsAndIsSetOnPurpose) {
  const auto fields = screen_index_fields(game_->registry);
  ASSERT_FALSE(fields.empty());
  for (const auto& [index, s] : screens()) {
    for (const ComponentDef& c : s->components) {
      for (const auto& [type, field] : fields) {
        if (c.type != type) continue;
        // A field left out opens screen 0, the start, which is never what a refusal means.
        ASSERT_TRUE(c.field(field))
            << s->name << ": component " << c.id << " leaves " << field << " out";
        const int target = field_as<std::int32_t>(c, field);
        EXPECT_TRUE(game_->catalog.find(target))
            << s->name << ": component " << c.id << " opens missing screen " << target;
      }
    }
  }
}

// The screens a player reaches from the first home: through every screen a component opens
// (its screen-index fields, and screen 8 from Open_date), screen after screen.
TEST_F(BuiltInScreens, TheFriendsAndLeaderboardScreensAreReachedFromTheHome) {
  const auto fields = screen_index_fields(game_->registry);
  std::set<int> reached = {4};
  std::vector<int> todo = {4};
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    const auto s = game_->catalog.find(at);
    if (!s) continue;
    for (const ComponentDef& c : s->components) {
      std::vector<int> targets;
      if (c.type == "Open_date") targets.push_back(8);
      for (const auto& [type, field] : fields) {
        if (c.type == type && c.field(field)) targets.push_back(field_as<std::int32_t>(c, field));
      }
      for (const int t : targets) {
        if (reached.insert(t).second) todo.push_back(t);
      }
    }
  }
  for (const int index : {8, 9, 60, 61, 62, 63, 64, 65}) {
    EXPECT_TRUE(reached.count(index)) << "screen " << index << " cannot be reached from home";
  }
}

// A back or home control: a visible button that leaves for another screen (a start-up choice
// leaves for the screen it picks).
bool is_way_out(const std::pair<const ComponentDef*, std::string>& tap) {
  if (!tap.first) return false;
  const std::string& type = tap.first->type;
  return (type == "ChangeScene" && tap.second == "ChangeLevel") ||
         (type == "ChoosePC" && tap.second == "Change") ||
         (type == "ChangeResolutionSettings" && tap.second == "Change") ||
         (type == "Reenter" && tap.second == "Click");
}

TEST_F(BuiltInScreens, EveryScreenHasAVisibleWayOut) {
  for (const auto& entry : screens()) {
    const auto& s = entry.second;  // clang 14 lambdas cannot capture a structured binding
    bool found = false;
    std::function<void(const std::vector<ObjectDef>&)> walk = [&](const auto& objects) {
      for (const ObjectDef& o : objects) {
        if (!o.visible) continue;
        if (o.kind == ObjectKind::Button && is_way_out(tap_of(*s, o))) found = true;
        walk(o.children);
      }
    };
    walk(s->objects);
    EXPECT_TRUE(found) << s->name << " has no visible back or home control";
  }
}

TEST_F(BuiltInScreens, NavigationShowsATransitionThatCoversTheCanvas) {
  // The shade keeps the player from tapping anything else during the second before the change.
  for (const auto& [index, s] : screens()) {
    for (const auto& [type, field] :
         {std::pair{"ChangeScene", "Transition"}, std::pair{"ChoosePC", "Animation"}}) {
      for (const ComponentDef* c : of_type(*s, type)) {
        ASSERT_TRUE(c->field(field)) << s->name << ": " << c->id;
        const ObjectDef* shade = object(*s, id_at(*s, field_as<ObjectSlot>(*c, field)));
        ASSERT_TRUE(shade) << s->name << ": " << c->id;
        EXPECT_EQ(shade->kind, ObjectKind::Panel);
        EXPECT_FALSE(shade->visible);
        EXPECT_TRUE(shade->style.background) << s->name << ": " << shade->id;
        EXPECT_EQ(shade->rect.w, kCanvasW);
        EXPECT_EQ(shade->rect.h, kCanvasH);
        EXPECT_EQ(&*s->objects.rbegin(), shade) << s->name << ": the shade must be drawn last";
      }
    }
  }
}

TEST_F(BuiltInScreens, EveryObjectLiesInsideItsPanelAndTheCanvas) {
  for (const auto& entry : screens()) {
    const auto& s = entry.second;  // clang 14 lambdas cannot capture a structured binding
    each_object(*s, [&](const ObjectDef& o, float w, float h) {
      const Rect& r = o.rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h)
          << s->name << ": " << o.id << " [" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
          << "] leaves its " << w << " x " << h << " area";
      if (!o.on_tap.empty() || o.kind == ObjectKind::Input) {
        EXPECT_TRUE(r.w > 0 && r.h > 0) << s->name << ": " << o.id << " cannot be reached";
      }
    });
  }
}

// --- shop offers
// -----------------------------------------------------------------------------------

std::int32_t upgrades_total(int tier) {
  std::int32_t total = 0;
  for (keys::Part part : keys::kParts)
    for (int level = 1; level <= kMaxLevel; ++level) total += *part_price(tier, part, level);
  return total;
}

// The number after a key's family prefix ("pc7" -> 7), 0 when the key is not of that family.
int number_after(const std::string& key, const std::string& prefix) {
  if (key.rfind(prefix, 0) != 0 || key.size() == prefix.size()) return 0;
  int n = 0;
  for (char ch : key.substr(prefix.size())) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// What an offer was configured with, copied out of its live component (which dies with its
// screen).
struct PcOffer {
  std::int32_t Cost;
  float PCProfitSecInt;
  std::string OurPC;
};

// The achievements screen has a row for every milestone the game lists, no more and no fewer.
TEST_F(BuiltInScreens, TheAchievementsListHoldsEveryMilestone) {
  bool listed = false;
  for (const auto& [index, s] : screens()) {
    for (const ComponentDef* c : of_type(*s, "Achievements")) {
      const Achievements* list = live<Achievements>(index, c->id);
      ASSERT_TRUE(list);
      if (list->Names.empty()) continue;
      listed = true;
      EXPECT_EQ(list->Names.size(), achievements().size()) << index;
      EXPECT_EQ(list->Marks.size(), achievements().size()) << index;
    }
  }
  EXPECT_TRUE(listed);
}

TEST_F(BuiltInScreens, PcOffersAgreeWithTheCatalogue) {
  std::map<int, PcOffer> offers;  // by tier
  for (const auto& [index, s] : screens()) {
    for (const ComponentDef* c : of_type(*s, "Buy")) {
      const Buy* buy = live<Buy>(index, c->id);
      ASSERT_TRUE(buy);
      const int tier = number_after(buy->PC, "pc");
      ASSERT_TRUE(is_tier(tier)) << c->id << ": PC " << buy->PC;
      EXPECT_TRUE(offers.emplace(tier, PcOffer{buy->Cost, buy->PCProfitSecInt, buy->OurPC}).second)
          << "tier " << tier << " offered twice";
      // The rate a purchase writes is the one the cooler and the bank recompute, bit for bit.
      EXPECT_EQ(buy->PCProfitSecInt, base_rate(tier)) << "tier " << tier;
      EXPECT_TRUE(buy->Panel.bound()) << "tier " << tier << " has no refusal panel";
    }
  }
  ASSERT_EQ(offers.size(), static_cast<std::size_t>(keys::kTierCount));

  // Tiers needing the same house make up one home; a PC there costs more than the one below it
  // and more than all the upgrades of the one below it.
  std::map<std::string, std::vector<int>> homes;
  for (const auto& [tier, offer] : offers) {
    const int house = number_after(offer.OurPC, "house");
    EXPECT_TRUE(offer.OurPC == "AlwaysOne" || (house >= 1 && house <= keys::kHouseCount))
        << "tier " << tier << " needs " << offer.OurPC;
    homes[offer.OurPC].push_back(tier);
  }
  for (int tier = 1; tier <= 5; ++tier) EXPECT_EQ(offers[tier].OurPC, "AlwaysOne");
  for (const auto& [needs, tiers] : homes) {
    for (std::size_t i = 1; i < tiers.size(); ++i) {
      const int below = tiers[i - 1], tier = tiers[i];
      EXPECT_EQ(tier, below + 1) << "the home of " << needs << " skips a tier";
      EXPECT_GT(offers[tier].Cost, offers[below].Cost) << "tier " << tier;
      EXPECT_GT(offers[tier].Cost, upgrades_total(below)) << "tier " << tier;
    }
  }
  // A higher tier never needs a smaller house.
  int last_house = 0;
  for (const auto& [tier, offer] : offers) {
    const int house = number_after(offer.OurPC, "house");
    EXPECT_GE(house, last_house) << "tier " << tier;
    last_house = house;
  }
}

TEST_F(BuiltInScreens, HouseAndCarOffersRiseAndHousesComeInOrder) {
  struct Offer {
    std::int32_t Cost;
    std::string needs;
  };
  std::map<int, Offer> houses, cars;
  for (const auto& [index, s] : screens()) {
    for (const ComponentDef* c : of_type(*s, "BuyHouse")) {
      const BuyHouse* h = live<BuyHouse>(index, c->id);
      ASSERT_TRUE(h);
      EXPECT_TRUE(
          houses.emplace(number_after(h->House, "house"), Offer{h->Cost, h->Ourhouse}).second)
          << h->House;
    }
    for (const ComponentDef* c : of_type(*s, "BuyCar")) {
      const BuyCar* car = live<BuyCar>(index, c->id);
      ASSERT_TRUE(car);
      EXPECT_TRUE(cars.emplace(number_after(car->Car, "car"), Offer{car->Cost, ""}).second)
          << car->Car;
    }
  }
  ASSERT_EQ(houses.size(), static_cast<std::size_t>(keys::kHouseCount));
  ASSERT_EQ(cars.size(), static_cast<std::size_t>(keys::kCarCount));
  EXPECT_EQ(houses.begin()->first, 1);
  EXPECT_EQ(cars.begin()->first, 1);
  EXPECT_EQ(houses[1].needs, "Alwaysone");
  for (int k = 2; k <= keys::kHouseCount; ++k) {
    const int needs = number_after(houses[k].needs, "house");
    EXPECT_TRUE(needs >= 1 && needs < k) << "house " << k << " needs " << houses[k].needs;
    EXPECT_GT(houses[k].Cost, houses[k - 1].Cost) << "house " << k;
  }
  for (int k = 2; k <= keys::kCarCount; ++k) EXPECT_GT(cars[k].Cost, cars[k - 1].Cost);
  // The offers charge the catalogue's prices, and letting the bank take a house back never pays
  // more than the house cost.
  for (int k = 1; k <= keys::kHouseCount; ++k) {
    EXPECT_EQ(houses[k].Cost, house_price(k)) << "house " << k;
    if (const BankTerms* bank = bank_terms(k)) {
      EXPECT_GE(houses[k].Cost, bank->payout) << "house " << k;
    }
  }
  for (int k = 1; k <= keys::kCarCount; ++k) EXPECT_EQ(cars[k].Cost, car_price(k)) << "car " << k;
  EXPECT_GT(banked_houses(), 0);
}

// An owned marker's list entry k must replace the buy control of item k, or a player who owns
// one item sees another one marked.
TEST_F(BuiltInScreens, OwnedMarkersReplaceTheirOwnOffers) {
  struct Wiring {
    const char* checker;
    const char* buyer;
    const char* key_field;  // of the buyer
    const char* prefix;
  };
  const Wiring kWirings[] = {{"Checkbought", "Buy", "PC", "pc"},
                             {"CheckHouse", "BuyHouse", "House", "house"},
                             {"CheckCar", "BuyCar", "Car", "car"}};
  int checked = 0;
  for (const auto& [index, s] : screens()) {
    for (const Wiring& w : kWirings) {
      for (const ComponentDef* c : of_type(*s, w.checker)) {
        const auto& offers = field_as<std::vector<ObjectSlot>>(*c, "Offers");
        EXPECT_EQ(offers.size(), field_as<std::vector<ObjectSlot>>(*c, "Bought").size())
            << s->name << ": " << c->id;
        for (std::size_t k = 0; k < offers.size(); ++k) {
          const ObjectDef* offer = object(*s, id_at(*s, offers[k]));
          ASSERT_TRUE(offer);
          const auto [buyer, op] = tap_of(*s, *offer);
          ASSERT_TRUE(buyer) << s->name << ": offer " << offer->id << " buys nothing";
          EXPECT_EQ(buyer->type, w.buyer);
          EXPECT_EQ(field_as<std::string>(*buyer, w.key_field), w.prefix + std::to_string(k + 1))
              << s->name << ": " << c->id << " entry " << k + 1;
          ++checked;
        }
      }
    }
    for (const ComponentDef* c : of_type(*s, "CheckBought1")) {
      const ObjectDef* button = object(*s, id_at(*s, field_as<ObjectSlot>(*c, "Button")));
      ASSERT_TRUE(button);
      const auto [buyer, op] = tap_of(*s, *button);
      ASSERT_TRUE(buyer) << s->name << ": " << c->id;
      EXPECT_EQ(buyer->type, "Buy");
      EXPECT_EQ(field_as<std::string>(*buyer, "PC"), field_as<std::string>(*c, "PC"))
          << s->name << ": " << c->id;
      ++checked;
    }
  }
  // Tiers 1 to 5, 6 to 20 one by one, houses 1 to 4, cars 1 to 4.
  EXPECT_EQ(checked, 5 + 15 + 4 + 4);
}

// --- where the downloads may sit ---------------------------------------------------------------

// A download writes the server's mirror over the device's value, and the mirror lags behind by an
// upload that may still be on its way (or overtaken on another connection): anywhere in ordinary
// play that takes back what the player just did. Downloads belong only with the full restore,
// on the screen the player opens on purpose to take the server's copy.
TEST_F(BuiltInScreens, DownloadsSitOnlyWithTheFullRestore) {
  std::set<std::string> downloads = {"Cpu", "MotherBoard", "Power", "GraphicCard", "Pc", "House"};
  for (const DownloadRow& row : kDownloads) downloads.insert(std::string(row.name));
  int restoring = 0;
  for (const auto& [index, s] : screens()) {
    const bool restore = holds(*s, "Get_All");
    restoring += restore ? 1 : 0;
    for (const ComponentDef& c : s->components) {
      EXPECT_TRUE(restore || !downloads.count(c.type))
          << s->name << " holds the download " << c.id << " without the full restore";
    }
  }
  EXPECT_EQ(restoring, 1);
}

// The restore screen takes the server's copy: an upload leaving from it could reach the server
// before the restore's reads and hand the device's own values back.
TEST_F(BuiltInScreens, TheRestoreScreenUploadsNothing) {
  std::set<std::string> uploads = {"Get_House_balance", "Get_PC_Up_money_profit",
                                   "Get_Profit_ProfitNew_Collert_CollerUp"};
  for (const UploadRow& row : kUploads) uploads.insert(std::string(row.name));
  for (const auto& [index, s] : screens()) {
    if (!holds(*s, "Get_All")) continue;
    for (const ComponentDef& c : s->components)
      EXPECT_FALSE(uploads.count(c.type)) << s->name << " restores and uploads " << c.id;
  }
}

}  // namespace
}  // namespace homerig
