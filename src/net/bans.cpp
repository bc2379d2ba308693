/*
 * Fetches ban and sanction states by the player's code, stores them and acts on them. `Ban` starts
 * its requests and goes on with what the store holds, while `BanInfo` waits for its reply and acts
 * on that. Both write `kBan`, so a state fetched by one is there for the other's next opening. A
 * failed or unreadable reply is logged and leaves the stored state alone.
 */
#include "net/bans.h"

#include "net/account_lines.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::string_view kSolutionPath = paths::kSolution;
constexpr std::string_view kBanPath = paths::kBan;
// The full sanction takes the first five tiers only; tiers 6 to 20 keep their flags and levels.
constexpr int kSanctionedTiers = 5;

}  // namespace

// The cases write zeros instead of subtracting, so the same sanction applied at a later opening
// takes what was gained in between.
void apply_sanction(PrefStore& store, std::int32_t solution) {
  switch (solution) {
    case 1:
      store.WriteFloat(keys::kBalance, 0.0f);
      break;
    case 2:
      store.WriteInt(keys::kBalanceDollars, 0);
      break;
    case 3:
      store.WriteFloat(keys::kProfitSec, 0.0f);
      break;
    case 4:
      store.WriteFloat(keys::kProfitSec, 0.0f);
      store.WriteFloat(keys::kBalance, 0.0f);
      store.WriteInt(keys::kBalanceDollars, 0);
      for (int tier = 1; tier <= kSanctionedTiers; ++tier) {
        store.WriteInt(keys::pc(tier), 0);
        // Part levels go with the tier's flag, so a PC taken away leaves no upgrades behind.
        for (keys::Part part : keys::kParts) store.WriteInt(keys::part_level(part, tier), 0);
      }
      break;
    default:
      break;
  }
}

void Ban::describe(Schema<Ban>& s) {
  s.field("code", &Ban::code).field("answer", &Ban::answer).field("check", &Ban::check);
}

void Ban::on_open() {
  PrefStore& st = store();
  start(fetch_stored(kSolutionPath, keys::kSolution));
  if (check == kBanChecking) {
    start(fetch_stored(kBanPath, keys::kBan));
    // The stored state from an earlier reply decides; this opening's reply counts next time.
    const std::int32_t ban = st.ReadInt(keys::kBan);
    if (ban == 2) {
      // `BanInfo` opens its screen for state 2 only while this value is not 0, so clearing it
      // stops that move.
      st.WriteInt(keys::kTutorialEmail, 0);
      open_screen(kStartScreen);
    } else if (ban == 1) {
      open_screen(kStartScreen);
    }
  }
  // Outside the `check` test, so both forms of `Ban` apply the sanction, also when a ban has just
  // opened the start screen.
  apply_sanction(st, st.ReadInt(keys::kSolution));
}

// Both of the checking form's requests: the reply, read as an integer, is stored under `key`.
Flow Ban::fetch_stored(std::string_view path, std::string_view key) {
  code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(code_request(path, code));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  // With two requests running, `answer` and the log show whichever reply came last; the stored
  // values stay apart by `key`.
  answer = reply.text;
  const auto value = read_int(reply.text);
  if (!value) {
    log(unreadable_line(path, reply.text));
    co_return;
  }
  store().WriteInt(key, *value);
  log(reply.text);
}

void BanInfo::describe(Schema<BanInfo>& s) {
  s.field("code", &BanInfo::code).field("answer", &BanInfo::answer).field("level", &BanInfo::level);
}

void BanInfo::on_open() {
  start(notify());
  start(fetch_ban());
}

Flow BanInfo::notify() {
  ServerRequest request{std::string(paths::kBanReal), HttpMethod::Post, {fields::kCheck.with("5")}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

Flow BanInfo::fetch_ban() {
  PrefStore& st = store();
  code = st.ReadInt(keys::kCode);
  Reply reply = co_await post(code_request(kBanPath, code));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  answer = reply.text;
  const auto ban = read_int(reply.text);
  if (!ban) {
    log(unreadable_line(kBanPath, reply.text));
    co_return;
  }
  st.WriteInt(keys::kBan, *ban);
  log(reply.text);
  // State 3 moves the player whatever `kTutorialEmail` holds. State 1 is just stored here, and the
  // checking `Ban` acts on it.
  if (*ban == 2 && st.ReadInt(keys::kTutorialEmail) != 0) open_screen(level);
  if (*ban == 3) open_screen(kBanScreen);
}

}  // namespace homerig
