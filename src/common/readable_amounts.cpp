#include "common/readable_amounts.h"

#include <algorithm>
#include <cstddef>

namespace homerig {

namespace {

constexpr std::string_view kUnits[] = {" $", " ₿", " Đ"};
constexpr std::size_t kShortFromDigits = 7;  // a million

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A character after which a digit continues a word or a number rather than starting an amount:
// "x100 $", "1.100 $", "e+100 ₿". Bytes of other scripts count as letters.
bool joins(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == ',' || c == '+' || c == '-' || c == '_';
}

void append_grouped(std::string& out, std::string_view digits) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kDigitGroupSeparator;
    out += digits[i];
  }
}

// Bitcoin is read at the game's one precision, as its own displays write it: half to even at four
// decimals, no trailing zeros. An amount written with more (a rate the server sent) is rounded so;
// one written with fewer or padded to four (the running balance) stays as written.
constexpr std::size_t kBitcoinDecimals = 4;

void round_bitcoin(std::string& whole, std::string& fraction) {
  if (fraction.size() <= kBitcoinDecimals) return;
  const char next = fraction[kBitcoinDecimals];
  const bool beyond_half =
      fraction.find_first_not_of('0', kBitcoinDecimals + 1) != std::string::npos;
  const bool odd = (fraction[kBitcoinDecimals - 1] - '0') % 2 == 1;
  fraction.resize(kBitcoinDecimals);
  if (next > '5' || (next == '5' && (beyond_half || odd))) {
    // Carry through the decimals into the whole part: 0.99996 -> 1.
    std::string digits = whole + fraction;
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
    whole = digits.substr(0, digits.size() - kBitcoinDecimals);
    fraction = digits.substr(digits.size() - kBitcoinDecimals);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
}

// The amount `whole`[.`fraction`] (digits only, no leading sign) as the player reads it.
void append_amount(std::string& out, std::string_view whole_text, char separator,
                   std::string_view fraction_text, bool bitcoin, char decimal,
                   const ShortScale& scale) {
  std::string whole_digits(whole_text), fraction_digits(fraction_text);
  if (bitcoin) round_bitcoin(whole_digits, fraction_digits);
  std::string_view whole = whole_digits, fraction = fraction_digits;
  // Leading zeros ("007") never make an amount large.
  const std::size_t first = std::min(whole.find_first_not_of('0'), whole.size() - 1);
  whole.remove_prefix(first);
  if (whole.size() < kShortFromDigits) {
    append_grouped(out, whole);
    if (!fraction.empty()) {
      out += separator;
      out += fraction;
    }
    return;
  }
  const std::size_t word =
      std::min<std::size_t>((whole.size() - kShortFromDigits) / 3, scale.words.size() - 1);
  const std::size_t lead = whole.size() - 6 - 3 * word;
  append_grouped(out, whole.substr(0, lead));
  if (whole[lead] != '0') {
    out += separator ? separator : decimal;
    out += whole[lead];
  }
  out += ' ';
  out += scale.words[word];
}

}  // namespace

const ShortScale& short_scale(std::string_view language) {
  return language == "ru" ? kRussianScale : kEnglishScale;
}

std::string readable_amounts(std::string_view text, char decimal, const ShortScale& scale) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const bool starts = (i == 0 || !joins(text[i - 1])) &&
                        (is_digit(text[i]) || ((text[i] == '+' || text[i] == '-') &&
                                               i + 1 < text.size() && is_digit(text[i + 1])));
    if (!starts) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    if (!is_digit(text[end])) ++end;
    const std::size_t whole_from = end;
    while (end < text.size() && is_digit(text[end])) ++end;
    const std::string_view whole = text.substr(whole_from, end - whole_from);
    char separator = 0;
    std::string_view fraction;
    if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') &&
        is_digit(text[end + 1])) {
      separator = text[end];
      const std::size_t fraction_from = ++end;
      while (end < text.size() && is_digit(text[end])) ++end;
      fraction = text.substr(fraction_from, end - fraction_from);
    }
    const std::string_view rest = text.substr(end);
    const bool amount = std::any_of(std::begin(kUnits), std::end(kUnits),
                                    [&](std::string_view unit) { return rest.starts_with(unit); });
    if (!amount) {
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    out.append(text.substr(i, whole_from - i));  // the sign
    append_amount(out, whole, separator, fraction, rest.starts_with(kUnits[1]), decimal, scale);
    i = end;
  }
  return out;
}

std::string with_unit(std::string_view text, std::string_view unit) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t digits_from = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  bool plain = i > digits_from;
  if (plain && i < text.size() && (text[i] == '.' || text[i] == ',')) {
    const std::size_t fraction_from = ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
    plain = i > fraction_from;
  }
  if (!plain || i != text.size()) return std::string(text);
  std::string out(text);
  out += ' ';
  out += unit;
  return out;
}

}  // namespace homerig
