#include "ui/whats_new.h"

#include "common/amounts.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Whats_new::describe(Schema<Whats_new>& s) {
  s.field("Panel1", &Whats_new::Panel1)
      .field("Panel2", &Whats_new::Panel2)
      .field("Computer", &Whats_new::Computer)
      .field("House", &Whats_new::House)
      .field("Electricity", &Whats_new::Electricity)
      .field("YourPlace", &Whats_new::YourPlace)
      .field("Salary", &Whats_new::Salary);
  s.op("Next", &Whats_new::Next).op("CLose", &Whats_new::CLose);
}

void Whats_new::on_open() {
  PrefStore& st = store();
  if (st.ReadInt(keys::kCheckpoint) != 1) return;
  // One summary per return, at the first home: one that opened without a PC, or was left without
  // Close, must not come up later in the middle of play.
  st.WriteInt(keys::kCheckpoint, 0);
  if (st.ReadInt(keys::kPastFirstRun) != 1 || st.ReadInt(keys::pc(1)) == 0) return;
  Panel1.show();
  Computer.set_text(bitcoin_text(st.ReadFloat(keys::kMoneyWn), decimal()) +
                    std::string(kBitcoinUnit));
  const bool has_house = st.ReadInt(keys::house(1)) != 0 || st.ReadInt(keys::kCheckHouse) != 0;
  House.set_text(has_house ? dollar_text(st.ReadInt(keys::kDebitHouse)) : "No house");
  Electricity.set_text(dollar_text(st.ReadInt(keys::kDebitPc)));
  YourPlace.set_text(int_text(st.ReadInt(keys::kLeaderboard)));
  Salary.set_text(dollar_text(st.ReadInt(keys::kSalaryMoney)));
}

void Whats_new::Next() {
  Panel1.hide();
  Panel2.show();
}

void Whats_new::CLose() {
  store().WriteInt(keys::kCheckpoint, 0);
  Panel2.hide();
}

}  // namespace homerig
