/*
 * Runs the company screens from one component whose check_scene picks the branch. on_open does the
 * work needed once: it fills in the name and logo, then routes, starts request flows or sets the
 * first logo. frame repeats the live part: the home figures, the chosen logo or a worker's button.
 * The store links the two, since flows write replies into it and later frames read them back. On
 * the home screen, Plus paces the requests and the capital accrual by a timer.
 */
#include "company/business.h"

#include <algorithm>

#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// In place order: the word at index 0 names the text bound to places[0].
constexpr std::string_view kPlaceWords[kPlaces] = {"One", "Two",   "Three", "Four", "Five",
                                                   "Six", "Seven", "Eight", "Nine", "Ten"};
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// Caps what a long absence earns: ten days away credit three daily profits.
constexpr std::int64_t kMaxDaysCredited = 3;

}  // namespace

void Business::describe(Schema<Business>& s) {
  s.field("status", &Business::status);
  s.field("code", &Business::code);
  s.field("company_name", &Business::company_name);
  s.field("check_image", &Business::check_image);
  s.field("timer", &Business::timer);
  s.field("salary", &Business::salary);
  s.field("worker", &Business::worker);
  s.field("scene_1", &Business::scene_1);
  s.field("scene_2", &Business::scene_2);
  s.field("check_scene", &Business::check_scene);
  s.field("field", &Business::field);
  // The bound names count from 1 and the array from 0. n is captured by value because the accessor
  // may run after the loop ends.
  for (int n = 1; n <= kLogos; ++n)
    s.object_at("Logo" + std::to_string(n),
                [n](Business& b) -> ObjectRef& { return b.Logo[index_of(n - 1)]; });
  s.field("text", &Business::text);
  s.field("People", &Business::People);
  s.field("Profit", &Business::Profit);
  s.field("Capital", &Business::Capital);
  for (int n = 1; n <= kPlaces; ++n)
    s.text_at(std::string(kPlaceWords[n - 1]),
              [n](Business& b) -> TextRef& { return b.places[index_of(n - 1)]; });
  s.field("people", &Business::people);
  for (int n = 1; n <= kMaxWorkers; ++n)
    s.int_at("scene_people" + std::to_string(n),
             [n](Business& b) -> std::int32_t& { return b.scene_people[index_of(n - 1)]; });
  s.field("WorkerProfit", &Business::WorkerProfit);
  s.field("WorkerSalary", &Business::WorkerSalary);
  s.field("WorkerOnline", &Business::WorkerOnline);
  s.field("WorkerPc", &Business::WorkerPc);
  s.field("Name", &Business::Name);
  s.field("Button", &Business::Button);
  s.op("Company_Name", &Business::Company_Name);
  s.op("Select_Image_Right", &Business::Select_Image_Right);
  s.op("Select_Image_Left", &Business::Select_Image_Left);
  s.op("Next", &Business::Next);
  s.op("Scene_People", &Business::Scene_People);
  s.op("Plus", &Business::Plus);
}

void Business::on_open() {
  const PrefStore& st = store();
  code = st.ReadInt(keys::kCode);
  // The logo choice is left out because its logo follows check_image, not the stored one.
  if (check_scene != kLogoChoice) show_company();
  switch (check_scene) {
    case kRouter:
      status = st.ReadInt(keys::kStatus);
      // A stored status of 1 or 2 routes at once without a request; any other value asks the
      // server, and Status_get routes on the reply.
      if (status == 1 || status == 2)
        route(status);
      else
        start(Status_get());
      break;
    case kRanking:
      for (int n = 1; n <= kPlaces; ++n) start(Place_get(n));
      // The names kept from earlier replies fill the rows meanwhile; each reply then overwrites
      // its own row and stored name.
      for (int n = 1; n <= kPlaces; ++n)
        places[index_of(n - 1)].set_text(store().ReadString(keys::kCompanyPlaces[n - 1]));
      break;
    case kLogoChoice:
      check_image = 1;
      Logo[0].show();
      break;
    case kWorker:
      // Set before the flows start, since int_request puts worker into each request.
      worker = st.ReadInt(keys::kPeopleInf);
      start(Int_get(paths::kWorkerProfit, keys::kWorkerProfit, &WorkerProfit, true));
      start(Int_get(paths::kWorkerSalary, keys::kWorkerSalary, &WorkerSalary, true));
      start(Int_get(paths::kWorkerOnline, keys::kWorkerOnline, &WorkerOnline, true));
      start(Int_get(paths::kWorkerPc, keys::kWorkerPc, &WorkerPc, true));
      break;
    default:
      break;
  }
}

void Business::show_company() {
  const PrefStore& st = store();
  Name.set_text(st.ReadString(keys::kCompanyName));
  const std::int32_t logo = st.ReadInt(keys::kLogo);
  // A stored logo outside 1 to 5 hides them all.
  for (int n = 1; n <= kLogos; ++n) Logo[index_of(n - 1)].set_shown(n == logo);
}

// Values other than 1 and 2 open nothing, so the router stays where it is.
void Business::route(std::int32_t to) {
  if (to == 1) open_screen(scene_1);
  if (to == 2) open_screen(scene_2);
}

void Business::frame(float dt) {
  if (check_scene == kHome) {
    const PrefStore& st = store();
    People.set_text(int_text(st.ReadInt(keys::kPeople)));
    Profit.set_text(int_text(st.ReadInt(keys::kProfitBusiness)));
    Capital.set_text(int_text(st.ReadInt(keys::kCapital)));
    // Counted down before Plus, which acts only once it reaches zero or below.
    timer -= dt;
    Plus();
  } else if (check_scene == kLogoChoice && check_image >= 1 && check_image <= kLogos) {
    for (int n = 1; n <= kLogos; ++n) Logo[index_of(n - 1)].set_shown(n == check_image);
    // Stored on every frame, so the registration reads the logo last shown without a separate
    // confirm step.
    store().WriteInt(keys::kLogo, check_image);
  } else if (people >= 1) {
    Button.set_shown(people <= store().ReadInt(keys::kPeople));
  }
}

void Business::Company_Name() {
  company_name = field.text();
  store().WriteString(keys::kCompanyName, company_name);
}

// Wraps from the last logo to the first; Select_Image_Left wraps the other way.
void Business::Select_Image_Right() { check_image = check_image < kLogos ? check_image + 1 : 1; }

void Business::Select_Image_Left() { check_image = check_image >= 2 ? check_image - 1 : kLogos; }

void Business::Next() { start(Checks()); }

void Business::Scene_People() {
  // Keeps the index below inside scene_people and leaves the stored worker untouched for a number
  // out of range.
  if (people < 1 || people > kMaxWorkers) return;
  store().WriteInt(keys::kPeopleInf, people);
  open_screen(scene_people[index_of(people - 1)]);
}

void Business::Plus() {
  if (timer > 0.0f) return;
  // No label is passed: the reply goes to the store, and frame shows it from there.
  start(Int_get(paths::kCompanyProfit, keys::kProfitBusiness, nullptr, false));
  start(Int_get(paths::kCompanyPeople, keys::kPeople, nullptr, false));
  // Sent before the accrual below: the server ranks the capital the device held.
  start(Capital_get());
  // Rearmed here, otherwise every following frame would send the three requests again.
  timer = 1.0f;
  accrue();
}

void Business::accrue() {
  PrefStore& st = store();
  const std::int32_t now = GameSeconds(*ctx().clock);
  // Widened to 64 bits first, so a stored stamp far from now cannot overflow the subtraction.
  const std::int64_t elapsed = std::int64_t{now} - st.ReadInt(keys::kTimeBusiness);
  const std::int64_t profit = st.ReadInt(keys::kProfitBusiness);
  std::int64_t increase = 0;
  if (elapsed > kDay) {
    // Whole days only: 200000 seconds away is 2 days, so a profit of 240 credits 480.
    increase = std::min(elapsed / kDay, kMaxDaysCredited) * profit;
  } else if (elapsed >= kHour) {
    // The daily profit is cut into hours on integers: 23 a day credits nothing an hour.
    increase = (elapsed / kHour) * (profit / 24);
  } else {
    // The stamp is left alone below an hour, so short ticks add up until one is reached; moving it
    // here would stop the capital from ever growing while the screen stays open.
    return;
  }
  st.WriteInt(keys::kCapital, add_dollars(st.ReadInt(keys::kCapital), increase));
  // Moved together with the credit, so the same hours are not paid again on the next tick.
  st.WriteInt(keys::kTimeBusiness, now);
}

}  // namespace homerig
