/*
 * Each frame, these components check stored ownership flags and swap a buy control for its owned
 * marker. Three of them pass their own key family and count to one shared loop, while the fourth
 * tests a single key held in a field. The swap goes one way: nothing here brings an offer back if
 * its flag stops being 1.
 */
#include "economy/owned_markers.h"

#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void mark_owned(const PrefStore& store, const std::string& (*flag)(int), int count,
                const RefList& offers, const RefList& bought) {
  for (int k = 1; k <= count; ++k) {
    if (store.ReadInt(flag(k)) != 1) continue;
    // Flags count from 1 and lists from 0, so flag 3 marks offers[2] and bought[2]. Each list has
    // its own bounds check because their lengths may differ.
    const auto i = static_cast<std::size_t>(k - 1);
    if (i < offers.size()) offers[i].hide();
    if (i < bought.size()) bought[i].show();
  }
}

namespace {

template <class T>
void describe_row(Schema<T>& s) {
  s.field("Offers", &T::Offers).field("Bought", &T::Bought);
}

}  // namespace

void Checkbought::describe(Schema<Checkbought>& s) { describe_row(s); }
void Checkbought::frame(float) { mark_owned(store(), &keys::pc, 5, Offers, Bought); }

void CheckHouse::describe(Schema<CheckHouse>& s) { describe_row(s); }
void CheckHouse::frame(float) { mark_owned(store(), &keys::house, 4, Offers, Bought); }

void CheckCar::describe(Schema<CheckCar>& s) { describe_row(s); }
void CheckCar::frame(float) { mark_owned(store(), &keys::car, keys::kCarCount, Offers, Bought); }

void CheckBought1::describe(Schema<CheckBought1>& s) {
  s.field("PC", &CheckBought1::PC)
      .field("Max", &CheckBought1::Max)
      .field("Button", &CheckBought1::Button);
}

void CheckBought1::frame(float) {
  if (store().ReadInt(PC) != 1) return;
  Max.show();
  Button.hide();
}

}  // namespace homerig
