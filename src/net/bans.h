#pragma once
// Bans and sanctions fetched by the player's code. The sanction and the moves of the checking
// `Ban` act on the values stored from earlier replies, so they hold even with no server.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/pref_store.h"
#include "engine/schema.h"

namespace homerig {

// The screen opened for ban state 3.
inline constexpr int kBanScreen = 33;
// `check` that selects the checking form of `Ban`.
inline constexpr std::int32_t kBanChecking = 7;

// Fetches and applies the sanction; with `check` = 7 it also fetches the ban state and sends a
// banned player back to the start screen, so it is never placed on the start screen itself.
class Ban final : public Component {
 public:
  static void describe(Schema<Ban>& s);
  void on_open() override;

  std::int32_t code = 0;
  std::string answer;
  std::int32_t check = 0;

 private:
  Flow fetch_stored(std::string_view path, std::string_view key);
};

// Checks the ban state and leaves for the ban screens on a fresh answer.
class BanInfo final : public Component {
 public:
  static void describe(Schema<BanInfo>& s);
  void on_open() override;

  std::int32_t code = 0;
  std::string answer;
  std::int32_t level = 0;

 private:
  Flow notify();
  Flow fetch_ban();
};

// Applies sanction `solution` (1 to 4) to the stored wealth; other values do nothing.
void apply_sanction(PrefStore& store, std::int32_t solution);

}  // namespace homerig
