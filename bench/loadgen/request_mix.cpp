/*
 * Builds the requests of a simulated player as form-encoded posts, plus one plain GET. make_player
 * draws an identity from a seeded generator, fills the registration list and gives each periodic
 * request a period, a first send time and a builder function. The caller sends the registration in
 * order, then calls a builder whenever its time comes. Builders read the player's state at that
 * moment, and money_bit also advances it, so later requests of other kinds carry the new amounts.
 */
#include "request_mix.h"

#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

std::string code_of(const SimPlayer& p) { return int_text(p.code); }

MixRequest post(std::string path, const Form& form) {
  return {"POST", std::move(path), encode_form(form)};
}

// The player earns between sends, so uploads carry changing values.
void earn(SimPlayer& p) {
  // Reached only through money_bit, once per its 1 s period: bitcoin goes from 100 to 100.01 at
  // the first send, and a bit upload three seconds later sees about 0.03 more.
  p.bitcoin += 0.01f;
  p.mined += 0.01f;
  p.dollars += 1;
}

MixRequest money_bit(SimPlayer& p) {
  earn(p);
  return post("/Get_Money_Bit.php", {{"code", code_of(p)},
                                     {"balance", int_text(p.dollars)},
                                     {"bitcoin", rounded_float_text(p.bitcoin)}});
}
MixRequest connection(SimPlayer& p) {
  return post("/Check_Connection.php", {{"code", code_of(p)}});
}
MixRequest bit(SimPlayer& p) {
  return post("/Get_Bit.php", {{"code", code_of(p)}, {"bitcoin", rounded_float_text(p.bitcoin)}});
}
MixRequest house_debit(SimPlayer& p) {
  return post(
      "/Get_housedebit.php",
      {{"code", code_of(p)}, {"debit_house", "0"}, {"Check_House", "0"}, {"house_time", "12"}});
}
MixRequest pc_debit(SimPlayer& p) {
  return post("/Get_pcdebit.php",
              {{"code", code_of(p)}, {"debit_pc", "0"}, {"Check_PC", "0"}, {"pc_time", "12"}});
}
MixRequest score(SimPlayer& p) {
  return post("/Get_Score.php", {{"code", code_of(p)}, {"score", "7"}});
}
MixRequest work(SimPlayer& p) {
  return post("/Get_Work.php", {{"code", code_of(p)},
                                {"salary_money", "10"},
                                {"salary", "50"},
                                {"cost_salary", "100"},
                                {"time_work", "3"}});
}
// The rates go through float_text, while the bitcoin and mined amounts elsewhere use
// rounded_float_text.
MixRequest cooler(SimPlayer& p) {
  return post("/Get_Profit_ProfitNew_Cooler.php", {{"code", code_of(p)},
                                                   {"fanupgrade", "1"},
                                                   {"fan_timer", "3600"},
                                                   {"profit", float_text(0.01f)},
                                                   {"profitold", float_text(0.01f)}});
}
MixRequest profit(SimPlayer& p) {
  return post("/OpenProfit.php", {{"Profit", rounded_float_text(p.mined)}, {"code", code_of(p)}});
}
MixRequest dollars(SimPlayer& p) {
  return post("/Dollars.php", {{"code", code_of(p)}, {"check", "3"}});
}
MixRequest leaderboard(SimPlayer& p) {
  return post("/Leaderboard/Leaderboard_.php",
              {{"name", p.name}, {"money", rounded_float_text(p.mined)}, {"tutorial", "1"}});
}
// The player is not needed, but the parameter stays so that the function fits the builder pointer
// type.
MixRequest place(SimPlayer&) { return post("/Leaderboard/Places/Place.php", {{"Place", "First"}}); }
MixRequest next_place(SimPlayer& p) {
  return post("/Leaderboard/Next_place.php", {{"code", code_of(p)}});
}

}  // namespace

// The same seed gives the same player, as long as the draws from rng keep their order. The seed is
// part of install, so different seeds cannot share one, whereas codes may coincide by chance.
SimPlayer make_player(std::uint32_t seed) {
  SimPlayer p;
  p.rng.seed(seed);
  p.code = std::uniform_int_distribution<std::int32_t>(1000000, 9999998)(p.rng);
  p.install = "loadgen-" + std::to_string(seed) + "-" + std::to_string(p.rng());
  p.name = "lg" + std::to_string(p.code) + "x" + std::to_string(p.rng() % 100000);
  const std::string code = code_of(p);
  p.registration = {
      post("/CheckEm.php", {{"code", code}}),
      post("/find_user.php", {{"name", p.name}}),
      post("/Users/GetEmail.php", {{"username", p.name}, {"email", "null"}, {"code", code}}),
      post("/System_inf.php", {{"code", code},
                               {"data_reg", "3/4/2021 10:00:00 AM"},
                               {"version", "3.9"},
                               {"ip", "3/4/2021 1:00:00 PM"}}),
      post("/GetAll.php", {{"code", code}}),
      {"GET", "/OpenAd.php", ""},
  };
  struct Entry {
    double period;
    MixRequest (*build)(SimPlayer&);
  };
  // The periods add up to about 5.1 requests a second per player: 2 from the 1 s entries, 0.5 from
  // profit, 7/3 from the 3 s ones and 0.3 from the 10 s ones. A hundred players thus ask for
  // roughly 513 a second.
  for (const Entry& e :
       {Entry{1, money_bit}, Entry{1, connection}, Entry{3, bit}, Entry{3, house_debit},
        Entry{3, pc_debit}, Entry{3, score}, Entry{3, work}, Entry{3, cooler}, Entry{2, profit},
        Entry{3, dollars}, Entry{10, leaderboard}, Entry{10, place}, Entry{10, next_place}}) {
    const double start = std::uniform_real_distribution<double>(0, e.period)(p.rng);
    p.periodic.push_back({e.period, start, e.build});
  }
  return p;
}

}  // namespace homerig
