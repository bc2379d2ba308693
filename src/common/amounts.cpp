/*
 * Formats amounts for display. The change texts write the sign first and then the absolute value,
 * so a minus never appears twice; a change of 0 counts as a gain.
 */
#include "common/amounts.h"

#include "wire/value_text.h"

namespace homerig {

std::string bitcoin_text(float amount, char decimal) { return rounded_float_text(amount, decimal); }

std::string dollar_text(std::int32_t amount) { return int_text(amount) + std::string(kDollarUnit); }

std::string dollar_change_text(std::int64_t change) {
  std::string out(change < 0 ? "-" : "+");
  // In 64 bits even the lowest 32-bit amount, -2147483648, can be negated.
  out += std::to_string(change < 0 ? -change : change);
  out += kDollarUnit;
  return out;
}

std::string bitcoin_change_text(float change, char decimal) {
  std::string out(change < 0 ? "-" : "+");
  out += rounded_float_text(change < 0 ? -change : change, decimal);
  out += kBitcoinUnit;
  return out;
}

}  // namespace homerig
