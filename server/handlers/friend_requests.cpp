// Friendships made by the players themselves: one asks by name or code, the other accepts or
// declines. The outcomes the game shows are replies (status 200) with a word each; only a
// malformed form or an identity refusal gets an error status. Every outcome other than "sent",
// "accepted" and "declined" changes nothing; a decline is kept for the asker to hear of.

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The friends list shows five slots, so nobody gets a sixth friend through a request. The
// operator's `admin friend add` is not bound by it.
constexpr std::int32_t kMaxFriends = 5;
// Requests a player may have waiting at once, so that nobody floods the whole board.
constexpr std::int32_t kMaxWaitingRequests = 10;

// The player a typed text names: a player's name first, else a code a player holds.
std::optional<std::int32_t> named_player(std::string_view typed, StorageTx& tx) {
  if (typed.empty()) return std::nullopt;
  if (auto code = tx.code_of_name(typed)) return code;
  const auto code = read_int(typed);
  if (!code || *code <= 0 || !tx.player(*code)) return std::nullopt;
  return code;
}

// Makes the friendship and clears the requests between the two, either way.
void befriend(StorageTx& tx, std::int32_t a, std::int32_t b) {
  tx.add_friends(a, b);
  tx.remove_friend_request(a, b);
  tx.remove_friend_request(b, a);
}

}  // namespace

// "code": the asking player; "friend": the name or code typed.
HandlerReply friend_request(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto typed = form.text(fields::kFriendTyped);
  if (!typed) return refuse(400, "friend missing");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int32_t me = access.player->code;
  const auto other = named_player(*typed, tx);
  if (!other) return reply_text("unknown");
  if (*other == me) return reply_text("self");
  if (tx.are_friends(me, *other)) return reply_text("already");
  if (tx.has_friend_request(me, *other)) return reply_text("twice");
  if (tx.friend_count(me) >= kMaxFriends) return reply_text("full");
  if (tx.friend_count(*other) >= kMaxFriends) return reply_text("friend_full");
  // Both asked: the second request answers the first.
  if (tx.has_friend_request(*other, me)) {
    befriend(tx, me, *other);
    return reply_text("accepted");
  }
  if (tx.friend_requests_from(me) >= kMaxWaitingRequests) return reply_text("too_many");
  tx.add_friend_request(me, *other, context.now);
  return reply_text("sent");
}

// The requests waiting for the player, oldest first, with the askers' names.
HandlerReply friend_requests(const RequestForm& form, const RequestContext& context,
                             StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  std::vector<RequestNote> notes;
  for (const FriendRequest& r :
       tx.friend_requests_to(access.player->code, static_cast<std::int32_t>(kMaxRequestNotes))) {
    const auto asker = tx.player(r.from);
    notes.push_back({r.from, asker ? asker->name : std::string()});
  }
  return reply_text(encode_requests(notes));
}

// "code": the answering player; "friend": the asker's code; "accept": "1" or "0".
HandlerReply friend_answer(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto asker = form.code(fields::kFriendCode);
  const auto accept = form.text(fields::kAccept);
  if (!asker || !accept || (*accept != "1" && *accept != "0")) {
    return refuse(400, "friend or accept missing or malformed");
  }
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int32_t me = access.player->code;
  if (!tx.has_friend_request(*asker, me)) return reply_text("none");
  if (*accept == "0") {
    tx.remove_friend_request(*asker, me);
    tx.add_friend_decline(*asker, me, context.now);
    return reply_text("declined");
  }
  // The operator may have made them friends meanwhile; the request is then answered already.
  if (!tx.are_friends(me, *asker)) {
    // A full side keeps the request: it can be accepted once a slot is free.
    if (tx.friend_count(me) >= kMaxFriends) return reply_text("full");
    if (tx.friend_count(*asker) >= kMaxFriends) return reply_text("friend_full");
  }
  befriend(tx, me, *asker);
  return reply_text("accepted");
}

// The players who declined the asker's requests since it last asked, oldest first, as the
// requests list writes players. Each is told once: the list forgets what it answers.
HandlerReply friend_declines(const RequestForm& form, const RequestContext& context,
                             StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  std::vector<RequestNote> notes;
  for (const std::int32_t decliner :
       tx.take_friend_declines(access.player->code, static_cast<std::int32_t>(kMaxRequestNotes))) {
    const auto who = tx.player(decliner);
    notes.push_back({decliner, who ? who->name : std::string()});
  }
  return reply_text(encode_requests(notes));
}

}  // namespace homerig
