#pragma once
// Amounts as the player reads them. The game writes amounts plainly ("4102750 $", "93.7002 ₿"),
// and so the store, the wire and the scripts see them; the screens a player reads show them
// grouped ("9 100 $") or, from a million on, short ("4.1 M $"). Only a number followed by one of
// the game's units (" $", " ₿", " ₿/sec", " Đ/tap") is an amount: places, codes, levels and
// counts stay as they are.

#include <array>
#include <string>
#include <string_view>

namespace homerig {

// The words of the short form in one language: million, billion, trillion.
struct ShortScale {
  std::array<std::string_view, 3> words;
};
inline constexpr ShortScale kEnglishScale{{"M", "B", "T"}};
inline constexpr ShortScale kRussianScale{{"млн", "млрд", "трлн"}};
// The scale of a language of the game ("ru"); English for every other.
const ShortScale& short_scale(std::string_view language);

// Between the groups of three digits: a narrow no-break space, so an amount never breaks across
// lines.
inline constexpr std::string_view kDigitGroupSeparator = "\u202F";

// `text` with every amount in it made readable. Below a million the whole part is grouped by
// threes and the decimals stay as written, but bitcoin past four decimals, which is rounded half to
// even at four as the game's displays round it; from a million on the amount is cut (never rounded
// up: 1 999 999 $ must not read as the 2 M $ a price asks) to one decimal of the largest word of
// `scale` it reaches, written with `decimal` unless the number had a separator of its own. A sign
// stays; an amount in exponent form stays as written.
std::string readable_amounts(std::string_view text, char decimal, const ShortScale& scale);

// `text` followed by " " and `unit` when it is one plain number ("100", "93,7002"); else `text`.
// For the displays that show a bare amount under a label of its own.
std::string with_unit(std::string_view text, std::string_view unit);

}  // namespace homerig
