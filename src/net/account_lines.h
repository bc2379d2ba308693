#pragma once
// Small pieces shared by the account components: their log lines and the "highest owned" rule of
// the reports and uploads.

#include <cstdint>
#include <string>
#include <string_view>

#include "state/pref_store.h"

namespace homerig {

// The start screen, which holds `SendEmail`; re-entry and bans send the player back to it.
inline constexpr int kStartScreen = 0;

// The error line of a failed request: the flow's prefix directly followed by the error text.
std::string error_line(std::string_view prefix, std::string_view error);

// The line a flow leaves when a reply is not the number it expects; the flow ends there.
std::string unreadable_line(std::string_view path, std::string_view reply);

// The highest tier 1..20 flagged 1, or `previous` when none is: the reports and uploads keep the
// value their field had when the player owns nothing.
std::int32_t reported_tier(const PrefStore& store, std::int32_t previous);
// The same for the first three houses only (the reports never look at houses 4 and 5).
std::int32_t reported_house(const PrefStore& store, std::int32_t previous);

}  // namespace homerig
