/*
 * Holds the table behind the operator's settings and the lookups over it. setting_text and
 * setting_int fetch a row by its enum value, read the stored text under the row's key and fall
 * back to the row's default, while accepts checks a new text against the same row.
 */
#include "handlers/operator_settings.h"

#include <cstddef>
#include <limits>

#include "wire/assert.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::int32_t kNoMax = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view kWholeFrom0 = "a whole number, 0 or more";

using S = OperatorSetting;

// Rows stand in enum order. Where whole is false, accepts returns before it looks at min and max,
// so their zeros have no effect.
constexpr OperatorSettingRow kRows[] = {
    {S::Course, "course", "1000", true, 0, kNoMax, kWholeFrom0, "course", "N",
     "set the exchange rate, dollars per bitcoin"},
    {S::CourseDrift, "course_drift", "0", true, 0, 100, "0 to 100", "course-drift", "PERCENT",
     "let the rate swing by PERCENT over HOURS (0: steady)"},
    {S::CourseDriftHours, "course_drift_hours", "24", true, 1, kNoMax, "1 or more", "course-drift",
     "HOURS", "period of the swing, in hours"},
    {S::AdsNetwork, "ads_network", "0", true, 0, kNoMax, kWholeFrom0, "ads-network", "N",
     "network choice sent to every device (1: second network)"},
    {S::MinVersion, "min_version", "", false, 0, 0, "empty text: no minimum", "min-version", "TEXT",
     "clients below this version see the outdated screen"},
    {S::BanReal, "ban_real", "0", true, 0, kNoMax, kWholeFrom0, "ban-real", "N",
     "answer to every device's ban notice (\"/Users/Ban_real.php\")"},
    {S::LeaderboardPeriod, "leaderboard_period", "", false, 0, 0, "empty text: the current month",
     "leaderboard-period", "TEXT",
     "period the leaderboard screen names (\"/Leaderboard/date.php\")"},
};

// Walks the rows, not the enum, so an enum value added at the end needs its row too: indexing past
// the array is undefined.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<std::size_t>(kRows[i].id) != i) return false;
  }
  return true;
}
static_assert(rows_in_order(), "operator_setting() looks rows up by their place");

}  // namespace

std::span<const OperatorSettingRow> operator_settings() { return kRows; }

const OperatorSettingRow& operator_setting(OperatorSetting id) {
  return kRows[static_cast<std::size_t>(id)];
}

std::optional<std::int32_t> admin_int(std::string_view text) { return read_int_text(text); }

// For CourseDrift, "100" passes, "101" is out of range and "007" is not an integer as admin_int
// reads it.
bool accepts(const OperatorSettingRow& row, std::string_view value) {
  if (!row.whole) return true;
  const auto number = admin_int(value);
  return number && *number >= row.min && *number <= row.max;
}

std::string setting_text(StorageTx& tx, OperatorSetting id) {
  auto text = tx.setting(operator_setting(id).key);
  // The default stands in only when no entry exists; a stored empty text is returned as it is.
  return text ? std::move(*text) : std::string(operator_setting(id).default_value);
}

std::int32_t setting_int(StorageTx& tx, OperatorSetting id) {
  // Read before the stored text is looked at, so this may be called only for rows whose default is
  // a whole number.
  const auto fallback = read_int(operator_setting(id).default_value);
  HOMERIG_ASSERT(fallback.has_value(), "a whole-number setting with a default that is none");
  const auto text = tx.setting(operator_setting(id).key);
  // The row's min and max are not applied here, so a caller that depends on a limit enforces it
  // itself, as open_course does for the hours.
  return text ? read_int(*text).value_or(*fallback) : *fallback;
}

}  // namespace homerig
