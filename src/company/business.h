#pragma once
// The company: one component serves every company screen, in the role its `check_scene` gives it
// (0 the router, 1 the home, 3 the logo choice with the name and registration, 4 the ranking, 5 a
// worker; any other value plays no role and only answers taps, as the worker controls do). The
// server owns the company's growth: its people and daily profit come from it; the capital grows
// on the device by that profit while the player is away.
//
// Outside the logo choice, an instance shows the company's name ("company_name") in `Name` and
// its logo ("logo") among `Logo1` ... `Logo5` when its screen opens; a worker control shows its
// `Button` while worker `people` is hired ("people"), so the workers screen lists the workers
// there are.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

inline constexpr int kLogos = 5;
inline constexpr int kPlaces = 10;
inline constexpr int kMaxWorkers = 10;

class Business : public Component {
 public:
  enum Role : std::int32_t { kRouter = 0, kHome = 1, kLogoChoice = 3, kRanking = 4, kWorker = 5 };

  static void describe(Schema<Business>& s);
  void on_open() override;
  void frame(float dt) override;

  // Bound as the name field's on_edit: keeps the name typed.
  void Company_Name();
  void Select_Image_Right();
  void Select_Image_Left();
  // Asks whether the name is taken, then registers the company.
  void Next();
  // Opens the screen of worker `people` (1 to 10).
  void Scene_People();
  // The home tick: nothing until `timer` has run out.
  void Plus();

  std::int32_t status = 0;
  std::int32_t code = 0;
  std::string company_name;
  std::int32_t check_image = 0;
  float timer = 1.0f;
  std::int32_t salary = 0;
  std::int32_t worker = 0;
  std::int32_t scene_1 = 0;
  std::int32_t scene_2 = 0;
  std::int32_t check_scene = 0;
  std::int32_t people = 0;
  std::array<std::int32_t, kMaxWorkers> scene_people{};  // scene_people1 ... scene_people10
  InputRef field;
  std::array<ObjectRef, kLogos> Logo;  // Logo1 ... Logo5
  TextRef text;
  TextRef People;
  TextRef Profit;
  TextRef Capital;
  std::array<TextRef, kPlaces> places;  // One ... Ten
  TextRef WorkerProfit;
  TextRef WorkerSalary;
  TextRef WorkerOnline;
  TextRef WorkerPc;
  TextRef Name;
  ObjectRef Button;

 private:
  void route(std::int32_t to);
  void show_company();
  void accrue();
  // "code" read for a request; the flow keeps it in `code`, as every company flow does.
  std::int32_t read_code();

  // The flows, each named after the game's (business_flows.cpp).
  Flow Status_get();
  Flow Checks();
  Flow Send();
  Flow Capital_get();
  Flow Place_get(int place);  // First ... Tenth
  // Profit_get, People_get and the four worker flows: an integer reply written to `key` and, when
  // `label` is bound, shown on it.
  Flow Int_get(std::string_view path, std::string_view key, const TextRef* label, bool with_worker);
  ServerRequest int_request(std::string_view path, bool with_worker);
};

}  // namespace homerig
