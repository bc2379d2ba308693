#pragma once
// Small pieces shared by the account components: the start screen and the "highest owned" rule of
// the reports and uploads.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/request_lines.h"
#include "engine/pref_store.h"

namespace homerig {

// The start screen, which holds `SendEmail`; re-entry and bans send the player back to it.
inline constexpr int kStartScreen = 0;

// Whether the player is still in the first run: no name accepted ("Tutorial" 0) and no first PC
// (a restored player owns one and skips the name).
bool in_first_run(const PrefStore& store);

// The highest tier 1..20 flagged 1, or `previous` when none is: the reports and uploads keep the
// value their field had when the player owns nothing.
std::int32_t reported_tier(const PrefStore& store, std::int32_t previous);
// The same for the first three houses only (the reports never look at houses 4 and 5).
std::int32_t reported_house(const PrefStore& store, std::int32_t previous);

}  // namespace homerig
