#pragma once
// Display texts of amounts and their unit suffixes.

#include <cstdint>
#include <string>
#include <string_view>

namespace homerig {

inline constexpr std::string_view kBitcoinUnit = " ₿";
inline constexpr std::string_view kRateUnit = " ₿/sec";
inline constexpr std::string_view kTapUnit = " Đ/tap";
inline constexpr std::string_view kDollarUnit = " $";

// A bitcoin amount as the displays show it: rounded to 4 decimals, general format.
std::string bitcoin_text(float amount, char decimal);
std::string dollar_text(std::int32_t amount);

// A change of money as the "+X" feedback shows it: "+100 $" and "-24 $", "+0.5 ₿" with the
// bitcoin rounded as the displays round it. The sign is ASCII: the game's font has no U+2212.
std::string dollar_change_text(std::int64_t change);
std::string bitcoin_change_text(float change, char decimal);

}  // namespace homerig
