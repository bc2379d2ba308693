#pragma once
// The houses and cars on sale, one table each (property_catalog.cpp): a house's price and, for the
// houses the bank deals with, its terms; a car's price. The screens' offers are written from the
// same tables by tools/make_screens.py, which reads the prices out of property_catalog.cpp.

#include <cstdint>

namespace homerig {

// What the bank does with a house: the debt is the count of unpaid days times `charge`, and the
// third unpaid day takes the house back, clears its PCs and pays `payout`.
struct BankTerms {
  std::int32_t charge;
  int first_pc;  // "pc<first_pc>".."pc<last_pc>" are cleared with the house
  int last_pc;
  std::int32_t payout;
};

// Houses 1..keys::kHouseCount and cars 1..keys::kCarCount; 0 for any other number.
std::int32_t house_price(int house);
std::int32_t car_price(int car);

// The bank's terms for a house; nullptr for a house the bank neither charges nor takes back, and
// for any number outside 1..keys::kHouseCount. The houses that have terms are 1..banked_houses().
const BankTerms* bank_terms(int house);
int banked_houses();

}  // namespace homerig
