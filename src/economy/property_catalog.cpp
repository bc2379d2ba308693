#include "economy/property_catalog.h"

#include <iterator>
#include <optional>

#include "wire/keys.h"

namespace homerig {

namespace {

struct HouseRow {
  std::int32_t price;
  std::optional<BankTerms> bank;
};

// tools/screens/catalogue.py reads the prices from these two tables: a house row starts with its
// price, and the car prices are the only numbers between the braces.
// A house costs more than the bank pays out when it takes the house back, so letting a house go
// never pays (the built-in screens test checks the offers against the payouts).
// clang-format off
constexpr HouseRow kHouseRows[] = {
  //  price     bank: charge  cleared PCs  payout
  { 2000000, BankTerms{ 560,    2, 10,   1601135}},
  { 5000000, BankTerms{1200,    7, 15,   2051328}},
  {12000000, BankTerms{2100,   12, 20,   7741596}},
  {30000000, std::nullopt},
  {80000000, std::nullopt},
};

constexpr std::int32_t kCarPrices[] = {5000, 60000, 750000, 9000000};
// clang-format on

static_assert(std::size(kHouseRows) == keys::kHouseCount);
static_assert(std::size(kCarPrices) == keys::kCarCount);

// The bank looks only at houses 1..n, so the houses it has terms for must be exactly those.
constexpr int count_banked_houses() {
  int n = 0;
  while (n < keys::kHouseCount && kHouseRows[n].bank) ++n;
  for (int i = n; i < keys::kHouseCount; ++i)
    if (kHouseRows[i].bank) return -1;
  return n;
}
constexpr int kBankedHouses = count_banked_houses();
static_assert(kBankedHouses >= 0, "the houses with bank terms must be houses 1..n");

const HouseRow* house_row(int house) {
  return house >= 1 && house <= keys::kHouseCount ? &kHouseRows[house - 1] : nullptr;
}

}  // namespace

std::int32_t house_price(int house) {
  const HouseRow* row = house_row(house);
  return row ? row->price : 0;
}

std::int32_t car_price(int car) {
  return car >= 1 && car <= keys::kCarCount ? kCarPrices[car - 1] : 0;
}

const BankTerms* bank_terms(int house) {
  const HouseRow* row = house_row(house);
  return row && row->bank ? &*row->bank : nullptr;
}

int banked_houses() { return kBankedHouses; }

}  // namespace homerig
