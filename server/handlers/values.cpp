/*
 * Turns value texts from the game into canonical text and back, and compares dotted versions.
 * check_value() settles on one decimal separator, parses the number and stores '.' in its place;
 * reply_value() puts the reader's separator back. version_below() splits both texts with
 * version_parts() and compares the numbers in order.
 */
#include "handlers/values.h"

#include <algorithm>
#include <vector>

#include "wire/value_text.h"

namespace homerig {

std::optional<CheckedValue> check_value(ValueKind kind, std::string_view text) {
  if (kind == ValueKind::Int) {
    const auto value = read_int_text(text);
    if (!value) return std::nullopt;
    return CheckedValue{int_text(*value), static_cast<double>(*value), 0};
  }
  // The game writes no group separators, so a comma can only be a decimal comma.
  const char decimal = text.find(',') != std::string_view::npos ? ',' : '.';
  // A text with both signs, such as "1,234.5", is refused rather than guessed at.
  if (decimal == ',' && text.find('.') != std::string_view::npos) return std::nullopt;
  const auto value = read_float(text, decimal);
  if (!value) return std::nullopt;
  std::string canonical(text);
  std::replace(canonical.begin(), canonical.end(), ',', '.');
  // decimal is '.' even when the text has no separator, so its presence is looked up: "12" reports
  // 0, while "1,5" reports ','.
  const bool has_separator = text.find(decimal) != std::string_view::npos;
  return CheckedValue{std::move(canonical), static_cast<double>(*value),
                      has_separator ? decimal : '\0'};
}

std::string reply_value(ValueKind kind, std::string_view stored, char decimal) {
  std::string text(stored);
  if (kind != ValueKind::Int && decimal == ',') {
    std::replace(text.begin(), text.end(), '.', ',');
  }
  return text;
}

namespace {

std::optional<std::vector<int>> version_parts(std::string_view text) {
  std::vector<int> parts;
  for (const auto& piece : [&] {
         std::vector<std::string_view> pieces;
         std::size_t start = 0;
         while (true) {
           const auto dot = text.find('.', start);
           // For the last piece dot is npos, and substr cuts the oversized length at the end of
           // the text. Empty pieces are kept, so "", "1." and "1..2" are refused below.
           pieces.push_back(text.substr(start, dot - start));
           if (dot == std::string_view::npos) break;
           start = dot + 1;
         }
         return pieces;
       }()) {
    // Six digits bound a part to 999999, so the sum below cannot overflow an int.
    if (piece.empty() || piece.size() > 6 ||
        !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    int value = 0;
    for (char c : piece) value = value * 10 + (c - '0');
    parts.push_back(value);
  }
  return parts;
}

}  // namespace

std::optional<bool> version_below(std::string_view version, std::string_view minimum) {
  auto a = version_parts(version);
  auto b = version_parts(minimum);
  if (!a || !b) return std::nullopt;
  // The shorter version is filled up with zeros, so "3" equals "3.0"; a plain vector comparison
  // would put the shorter one below.
  const auto size = std::max(a->size(), b->size());
  a->resize(size, 0);
  b->resize(size, 0);
  return *a < *b;
}

}  // namespace homerig
