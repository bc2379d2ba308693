/*
 * Gathers news from up to three server answers, asked one after another, into a single text, and
 * shows the panel only when that text has something in it. Opening the screen and the countdown in
 * the frame both start the same flow, and a flag keeps the countdown from starting another while
 * one still waits. A failed or unreadable answer is logged and costs only its own part; the parts
 * after it still run.
 */
#include "social/friends_notice.h"

#include <algorithm>
#include <vector>

#include "common/name_in_text.h"
#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The codes of "noticed_requests", written as "1111111,2222222".
std::vector<std::int32_t> read_codes(std::string_view text) {
  std::vector<std::int32_t> codes;
  while (!text.empty()) {
    const auto comma = text.find(',');
    // A part that gives no number is dropped without ending the reading, so "12,x,34" yields 12
    // and 34.
    if (const auto code = read_int_text(text.substr(0, comma))) codes.push_back(*code);
    // The last part has no comma: npos as a length took all the rest above, and the empty view set
    // here ends the loop.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return codes;
}

void add_line(std::string& lines, const std::string& line) {
  if (!lines.empty()) lines += '\n';
  lines += line;
}

}  // namespace

void Friends_Notice::describe(Schema<Friends_Notice>& s) {
  using F = Friends_Notice;
  s.field("Text", &F::Text).field("Panel", &F::Panel).field("period", &F::period);
  s.field("Requests", &F::Requests).field("Competitions", &F::Competitions);
  s.op("Close", &F::Close);
}

void Friends_Notice::on_open() {
  countdown_ = period;
  start(look());
}

void Friends_Notice::frame(float dt) {
  // The order matters: with a period of 0 or less the countdown is not even touched, otherwise
  // this same test takes dt off it.
  if (period <= 0.0f || (countdown_ -= dt) > 0.0f) return;
  countdown_ = period;
  // When a look is still waiting, this turn is skipped, not postponed: the countdown has already
  // restarted, so the next chance comes a full period later.
  if (!looking_) start(look());
}

void Friends_Notice::Close() { Panel.hide(); }

Flow Friends_Notice::look() {
  const std::int32_t code = store().ReadInt(keys::kCode);
  // A player without a code has nobody to hear of yet, and the server would refuse the asking.
  if (code == 0) co_return;
  // Set after the check for a code, because that early return would leave it set. From here on the
  // flow has no way out before the flag is cleared.
  looking_ = true;
  std::string lines;

  Reply declines = co_await post(code_request(paths::kFriendDeclines, code));
  if (!declines.ok()) {
    log(error_line(kRussianErrorPrefix, declines.error));
  } else if (const auto notes = decode_requests(declines.text)) {
    for (const RequestNote& n : *notes)
      add_line(lines, name_in_text(shown_name(n.name, n.code)) + " declined your friend request");
  } else {
    log(unreadable_line(paths::kFriendDeclines, declines.text));
  }

  if (Requests == 1) {
    Reply waiting = co_await post(code_request(paths::kFriendRequests, code));
    const auto notes = waiting.ok() ? decode_requests(waiting.text) : std::nullopt;
    if (!waiting.ok()) {
      log(error_line(kRussianErrorPrefix, waiting.error));
    } else if (!notes) {
      log(unreadable_line(paths::kFriendRequests, waiting.text));
    } else {
      // Only the requests still waiting are kept: one answered and sent again is told again.
      const auto told = read_codes(store().ReadString(keys::kNoticedRequests));
      // Built anew from the answer, not added to the old list: with "11,22" stored and 22 and 33
      // waiting, only 33 gets a line and "22,33" is stored.
      std::string now_told;
      for (const RequestNote& n : *notes) {
        if (std::find(told.begin(), told.end(), n.code) == told.end())
          add_line(lines, name_in_text(shown_name(n.name, n.code)) + " asks to be your friend");
        if (!now_told.empty()) now_told += ',';
        now_told += int_text(n.code);
      }
      store().WriteString(keys::kNoticedRequests, now_told);
    }
  }

  if (Competitions == 1) {
    Reply running = co_await post(code_request(paths::kCompetition, code));
    // Two layers of optional: an empty outer one means the answer could not be read, an empty
    // inner one that no competition is running, which needs neither a line nor a log entry.
    const auto note = running.ok() ? decode_competition(running.text) : std::nullopt;
    if (!running.ok()) {
      log(error_line(kRussianErrorPrefix, running.error));
    } else if (!note) {
      log(unreadable_line(paths::kCompetition, running.text));
    } else if (*note && (*note)->id != store().ReadInt(keys::kNoticedCompetition)) {
      const CompetitionNote& c = **note;
      store().WriteInt(keys::kNoticedCompetition, c.id);
      if (c.from != code) {
        add_line(lines, name_in_text(shown_name(c.name, c.from)) +
                            " started a competition with you on " +
                            std::string(competition_kind_text(c.kind)) + ". It ends in " +
                            time_left_text(c.left) + ".");
      }
    }
  }

  // Cleared before the return for an empty text; otherwise one look without news would end all the
  // later timed ones.
  looking_ = false;
  // Without news the text and the panel stay as they are, so a panel still open keeps its earlier
  // lines; news replaces them.
  if (lines.empty()) co_return;
  Text.set_text(lines);
  Panel.show();
}

}  // namespace homerig
