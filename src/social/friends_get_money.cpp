#include "social/friends_get_money.h"

#include <algorithm>
#include <limits>

#include "common/amounts.h"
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

// Game time between the frame that adds the dollars and the acknowledgement. The store's writer
// commits a frame's writes within a frame or two, so by then flush() returns at once and the
// frame thread does not wait for the disk.
constexpr double kAcknowledgeAfter = 1.0;

std::string arrival_line(const TransferNote& note) {
  return name_in_text(shown_name(note.name, note.from)) + " sent you " + int_text(note.dollars) +
         std::string(kDollarUnit);
}

// The highest number added so far: the text key, or the integer a profile of an older game holds
// when that is more (an unreadable text counts as none).
std::int64_t recorded_mark(PrefStore& st) {
  const auto mark = read_int64_text(st.ReadString(keys::kTransferMark)).value_or(0);
  return std::max<std::int64_t>(mark, st.ReadInt(keys::kTransferReceived));
}

}  // namespace

void Friends_Get_Money::describe(Schema<Friends_Get_Money>& s) {
  s.field("Text", &Friends_Get_Money::Text)
      .field("Panel", &Friends_Get_Money::Panel)
      .field("period", &Friends_Get_Money::period);
  s.op("Close", &Friends_Get_Money::Close);
}

void Friends_Get_Money::on_open() {
  countdown_ = period;
  start(collect());
}

void Friends_Get_Money::frame(float dt) {
  if (period <= 0.0f) return;
  countdown_ -= dt;
  if (countdown_ > 0.0f) return;
  countdown_ = period;
  start(collect());
}

void Friends_Get_Money::Close() { Panel.hide(); }

Flow Friends_Get_Money::collect() {
  const std::int32_t code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(code_request(paths::kTransfersWaiting, code));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  const auto notes = decode_transfers(reply.text);
  if (!notes) {
    log(unreadable_line(paths::kTransfersWaiting, reply.text));
    co_return;
  }
  if (notes->empty()) co_return;

  // Read now, not when the request left: another check may have recorded numbers meanwhile.
  PrefStore& st = store();
  const std::int64_t recorded = recorded_mark(st);
  std::int64_t highest = recorded;
  std::int64_t added = 0;
  std::string lines;
  // Lowest number first, and only while the balance stays within the 32 bits the game counts in:
  // the first transfer that does not fit stays waiting (unacknowledged), with every later one,
  // until the player has spent enough. No dollar is dropped.
  std::vector<TransferNote> ordered = *notes;
  std::sort(ordered.begin(), ordered.end(),
            [](const TransferNote& a, const TransferNote& b) { return a.id < b.id; });
  const std::int64_t room =
      std::int64_t{std::numeric_limits<std::int32_t>::max()} - st.ReadInt(keys::kBalanceDollars);
  for (const TransferNote& note : ordered) {
    if (note.id <= recorded) continue;
    if (note.dollars > room - added) break;
    highest = note.id;
    added += note.dollars;
    if (!lines.empty()) lines += '\n';
    lines += arrival_line(note);
  }
  if (highest > recorded) {
    st.WriteInt(keys::kBalanceDollars,
                static_cast<std::int32_t>(st.ReadInt(keys::kBalanceDollars) + added));
    st.WriteString(keys::kTransferMark, int64_text(highest));
    Text.set_text(lines);
    Panel.show();
  }

  co_await seconds(kAcknowledgeAfter);
  st.flush();
  ServerRequest ack_request = social_request(
      paths::kTransfersReceived, {fields::kCode.with(int_text(code)),
                                  fields::kTransferNumber.with(int64_text(recorded_mark(st)))});
  Reply ack = co_await post(std::move(ack_request));
  if (!ack.ok()) log(error_line(kRussianErrorPrefix, ack.error));
}

}  // namespace homerig
