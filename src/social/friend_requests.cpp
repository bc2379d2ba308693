/*
 * Turns a typed name or code into a friend request, and lists the requests waiting for the player
 * so they can be answered. Both components follow one pattern: a button method checks its input
 * and starts a Flow, which posts the player's own code with the request, waits for the reply and
 * turns its word into a Status text. Failed posts and unreadable replies go to the log.
 * Friends_Incoming keeps each row's code and name between a load and a button press, so load() has
 * to fill a row before its buttons do anything.
 */
#include "social/friend_requests.h"

#include "common/name_in_text.h"
#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/load_again.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The blanks a player may type around a name or code are not part of it.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of only blanks has no position to cut from, and substr would throw on npos.
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  // For " Bob\t" first is 1 and last is 3, so three characters are kept; blanks inside a name
  // stay.
  return std::string(text.substr(first, last - first + 1));
}

// What a player reads for each answer of the request message; nullopt for a word the server
// does not send.
std::optional<std::string> request_outcome(std::string_view word, const std::string& typed_name) {
  const std::string typed = name_in_text(typed_name);
  if (word == "sent") return "Request sent to " + typed + ". Waiting for the answer";
  if (word == "accepted") return "You and " + typed + " are friends now";
  if (word == "unknown") return "No player is called " + typed;
  if (word == "self") return "That is you";
  if (word == "already") return "You and " + typed + " are friends already";
  if (word == "twice") return "Your request to " + typed + " is waiting already";
  if (word == "full") return std::string("You have five friends already");
  if (word == "friend_full") return typed + " has five friends already";
  if (word == "too_many") return std::string("Too many of your requests are waiting for answers");
  return std::nullopt;
}

}  // namespace

void Friends_Add::describe(Schema<Friends_Add>& s) {
  s.field("Field", &Friends_Add::Field).field("Status", &Friends_Add::Status);
  s.op("Send", &Friends_Add::Send);
}

void Friends_Add::Send() {
  std::string typed = trimmed(Field.text());
  if (typed.empty()) {
    Status.set_text("Type a friend's name or code");
    return;
  }
  start(send(std::move(typed)));
}

// Takes the text by value because the coroutine outlives Send(): its own copy is still there for
// the outcome text after the wait.
Flow Friends_Add::send(std::string typed) {
  ServerRequest request = social_request(
      paths::kFriendRequest, {fields::kCode.with(int_text(store().ReadInt(keys::kCode))),
                              fields::kFriendTyped.with(typed)});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    Status.set_text("Not sent: the server cannot be reached");
    co_return;
  }
  const auto outcome = request_outcome(reply.text, typed);
  // A word without an outcome is only logged, so Status keeps what it showed before.
  if (!outcome) {
    log(unreadable_line(paths::kFriendRequest, reply.text));
    co_return;
  }
  Status.set_text(*outcome);
  if (token_is(reply.text, "accepted")) {
    // A count, not a flag, so each new friendship changes the value. It is read after the reply,
    // so a step made during the wait is not lost.
    store().WriteInt(keys::kFriendsChanged, store().ReadInt(keys::kFriendsChanged) + 1);
  }
}

void Friends_Incoming::describe(Schema<Friends_Incoming>& s) {
  using F = Friends_Incoming;
  s.field("Text1", &F::Text1).field("Text2", &F::Text2).field("Text3", &F::Text3);
  s.field("Row1", &F::Row1).field("Row2", &F::Row2).field("Row3", &F::Row3);
  s.field("Status", &F::Status).field("scene", &F::scene).field("period", &F::period);
  s.field("Empty", &F::Empty);
  s.op("Accept1", &F::Accept1).op("Accept2", &F::Accept2).op("Accept3", &F::Accept3);
  s.op("Decline1", &F::Decline1).op("Decline2", &F::Decline2).op("Decline3", &F::Decline3);
}

void Friends_Incoming::on_open() {
  load_again_.open(store(), period);
  start(load());
}

void Friends_Incoming::frame(float dt) {
  if (load_again_.due(store(), dt, loading_)) start(load());
}

void Friends_Incoming::Accept1() { answer_row(0, true); }
void Friends_Incoming::Accept2() { answer_row(1, true); }
void Friends_Incoming::Accept3() { answer_row(2, true); }
void Friends_Incoming::Decline1() { answer_row(0, false); }
void Friends_Incoming::Decline2() { answer_row(1, false); }
void Friends_Incoming::Decline3() { answer_row(2, false); }

Flow Friends_Incoming::load() {
  loading_ = true;
  Reply reply = co_await post(code_request(paths::kFriendRequests, store().ReadInt(keys::kCode)));
  // Cleared before the reply is examined, so no early return below leaves it set.
  loading_ = false;
  // A failed or unreadable load returns before the rows are touched, so the previous requests stay
  // on screen and can still be answered.
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  const auto notes = decode_requests(reply.text);
  if (!notes) {
    log(unreadable_line(paths::kFriendRequests, reply.text));
    co_return;
  }
  const TextRef* texts[] = {&Text1, &Text2, &Text3};
  const ObjectRef* rows[] = {&Row1, &Row2, &Row3};
  // Visits every row, filled or not, to clear what the previous load left. With two notes, rows 0
  // and 1 take them, while row 2 gets code 0 and an empty name and is hidden.
  for (int k = 0; k < kIncomingRows; ++k) {
    const bool filled = k < static_cast<int>(notes->size());
    askers_[index_of(k)] = filled ? (*notes)[index_of(k)].code : 0;
    names_[index_of(k)] =
        filled ? shown_name((*notes)[index_of(k)].name, (*notes)[index_of(k)].code) : "";
    texts[k]->set_text(names_[index_of(k)]);
    rows[k]->set_shown(filled);
  }
  Empty.set_shown(notes->empty());
}

void Friends_Incoming::answer_row(int row, bool accept) {
  // Code 0 marks an empty row, also before the first load; a press on it sends nothing.
  if (askers_[index_of(row)] == 0) return;
  start(answer(row, accept));
}

Flow Friends_Incoming::answer(int row, bool accept) {
  // Copied before the wait, because a load that finishes meanwhile can put another request in this
  // row. The asker's code is read into the request before the wait too.
  const std::string name = names_[index_of(row)];
  ServerRequest request = social_request(
      paths::kFriendAnswer, {fields::kCode.with(int_text(store().ReadInt(keys::kCode))),
                             fields::kFriendCode.with(int_text(askers_[index_of(row)])),
                             fields::kAccept.with(accept ? "1" : "0")});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  if (token_is(reply.text, "accepted")) {
    open_screen(scene);
    co_return;
  }
  if (token_is(reply.text, "full")) {
    Status.set_text("You have five friends already");
  } else if (token_is(reply.text, "friend_full")) {
    Status.set_text(name_in_text(name) + " has five friends already");
  } else if (token_is(reply.text, "declined")) {
    Status.set_text("You declined the request of " + name_in_text(name));
  } else if (!token_is(reply.text, "none")) {
    log(unreadable_line(paths::kFriendAnswer, reply.text));
    co_return;
  }
  // Reached after a refusal, a decline or "none", which leaves Status as it is.
  start(load());
}

}  // namespace homerig
