/*
 * Formats balances for display; dollar text carries its unit, while bitcoin text leaves the unit
 * to the caller.
 */
#include "economy/amounts.h"

#include "wire/value_text.h"

namespace homerig {

std::string bitcoin_text(float amount, char decimal) { return rounded_float_text(amount, decimal); }

std::string dollar_text(std::int32_t amount) { return int_text(amount) + std::string(kDollarUnit); }

}  // namespace homerig
