/*
 * Writes and reads the dash-joined number lists of the state report. The writers of whole fields
 * build on join_dashes and close with '*'; the readers strip that star, cut the text at its fixed
 * separators and pass the pieces to read_dashes, which wants an exact count. Both upgrades_text
 * and read_upgrades take their words from kPartWords, so an edit there changes what is written and
 * what is accepted at once.
 */
#include "wire/state_report.h"

#include <vector>

#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::array<std::string_view, 4> kPartWords = {"CPU ", " motherboard ", " powersupply ",
                                                        " graphiccard "};

// Integers joined by '-', exactly N of them.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> read_dashes(std::string_view text) {
  std::array<std::int32_t, N> values{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const auto dash = text.find('-', start);
    // At the last number dash is npos, and substr clips the huge length to the end of the text. A
    // minus sign counts as a separator, so "1--2" yields an empty piece and nullopt.
    const auto value = read_int_text(text.substr(start, dash - start));
    // Testing the count before the write keeps an extra number from landing past the array's end.
    if (!value || count == N) return std::nullopt;
    values[count++] = *value;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (count != N) return std::nullopt;
  return values;
}

template <std::size_t N>
std::string join_dashes(const std::array<std::int32_t, N>& values) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += '-';
    out += int_text(values[i]);
  }
  return out;
}

}  // namespace

std::string dash_text(const TierValues& values) { return join_dashes(values); }

std::string pc_flags_text(const PcFlags& flags) {
  return join_dashes(flags.tiers) + "*-" + join_dashes(flags.houses) + "*";
}

std::string upgrades_text(const std::array<std::string, 4>& part_texts) {
  std::string out;
  for (std::size_t i = 0; i < part_texts.size(); ++i) {
    out += kPartWords[i];
    out += part_texts[i];
  }
  return out + "*";
}

std::string starred(std::string_view text) { return std::string(text) + "*"; }

std::optional<std::string_view> read_starred(std::string_view text) {
  if (!text.ends_with('*')) return std::nullopt;
  return text.substr(0, text.size() - 1);
}

std::optional<PcFlags> read_pc_flags(std::string_view text) {
  const auto cut = text.find("*-");
  if (cut == std::string_view::npos) return std::nullopt;
  const auto houses_text = read_starred(text.substr(cut + 2));
  const auto tiers = read_dashes<keys::kTierCount>(text.substr(0, cut));
  const auto houses = houses_text ? read_dashes<kReportedHouses>(*houses_text) : std::nullopt;
  if (!tiers || !houses) return std::nullopt;
  return PcFlags{*tiers, *houses};
}

std::optional<PartLevels> read_upgrades(std::string_view text) {
  auto rest = read_starred(text);
  if (!rest) return std::nullopt;
  PartLevels levels{};
  for (std::size_t i = 0; i < kPartWords.size(); ++i) {
    if (!rest->starts_with(kPartWords[i])) return std::nullopt;
    rest->remove_prefix(kPartWords[i].size());
    // A part's list ends where the next part's word begins, and the last one at the end of the
    // text. That word stays in rest for the next round's starts_with; its leading blank belongs to
    // it, so read_dashes sees no stray space.
    const auto end = i + 1 < kPartWords.size() ? rest->find(kPartWords[i + 1]) : rest->size();
    if (end == std::string_view::npos) return std::nullopt;
    const auto list = read_dashes<keys::kTierCount>(rest->substr(0, end));
    if (!list) return std::nullopt;
    levels[i] = *list;
    rest->remove_prefix(end);
  }
  return levels;
}

}  // namespace homerig
