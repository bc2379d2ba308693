#include <algorithm>
#include <limits>
#include <vector>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "handlers/standings.h"
#include "wire/keys.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int32_t kDurationDays[] = {1, 3, 7};  // by the "Text" index

// The value a member's score is measured from, taken at the start and again at each answer:
// kind 0 the best tap-sequence score the device has uploaded, kind 1 the lifetime mined bitcoin.
double measure(StorageTx& tx, std::int32_t kind, std::int32_t code) {
  if (kind == 0) return mirrored_int(tx, code, keys::kBestScore);
  const auto player = tx.player(code);
  return player ? player->profit : 0.0;
}

// Kind 1 scores the bitcoin mined since the start. Kind 0 scores the best game played since the
// start; the device uploads only its best score ever, so a game is seen once it beats that: a
// member whose best has not risen since the start scores 0.
double score_of(std::int32_t kind, double start, double now) {
  if (kind == 1) return now - start;
  return now > start ? now : 0.0;
}

// The codes in P_1..P_5, empty fields skipped, each once; nullopt when one is not a code.
std::optional<std::vector<std::int32_t>> participants(const RequestForm& form) {
  std::vector<std::int32_t> codes;
  for (const RequestField& slot : fields::kParticipants) {
    const auto text = form.text(slot);
    if (!text || text->empty()) continue;
    const auto code = form.code(slot);
    if (!code) return std::nullopt;
    if (std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
  }
  return codes;
}

}  // namespace

HandlerReply friends_check(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto code = form.code();
  auto others = participants(form);
  if (!code || !others) return refuse(400, "malformed code");
  others->push_back(*code);
  for (const auto c : *others) {
    if (tx.running_competition(c, context.now)) return reply_text("1");
  }
  return reply_text("0");
}

// The game sends no acceptance, so the chosen friends are in from the start.
HandlerReply friends_comp(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  // -1 stands for a missing or unreadable field; both are refused below.
  const std::int32_t kind = form.integer(fields::kCompetitionKind).value_or(-1);
  const std::int32_t duration = form.integer(fields::kCompetitionLength).value_or(-1);
  if (kind != 0 && kind != 1) return refuse(400, "Type must be 0 or 1");
  if (duration < 0 || duration > 2) return refuse(400, "Text must be 0, 1 or 2");
  const auto others = participants(form);
  if (!others) return refuse(400, "malformed participant");
  if (others->empty()) return refuse(400, "no friend chosen");
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int32_t creator = access.player->code;

  Competition competition;
  competition.creator = creator;
  competition.kind = kind;
  competition.started = context.now;
  competition.ends = context.now + kDurationDays[duration] * kDay;
  std::vector<std::int32_t> members = {creator};
  for (const auto c : *others) {
    if (c == creator) continue;
    if (!tx.are_friends(creator, c)) return refuse(403, "participant is not a friend");
    members.push_back(c);
  }
  for (const auto c : members) {
    if (tx.running_competition(c, context.now)) return refuse(409, "already in a competition");
    competition.members.push_back({c, measure(tx, kind, c)});
  }
  tx.insert_competition(competition);
  return reply_text("1");
}

HandlerReply stop_comp(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto running = tx.running_competition(access.player->code, context.now);
  if (!running) return reply_text("0");
  tx.stop_competition(running->id);
  return reply_text("1");
}

namespace {

// Where `code` stands among the members of `running`; nullopt when it is none of them.
std::optional<Standing> standing_in(StorageTx& tx, const Competition& running, std::int32_t code) {
  struct Score {
    std::int32_t code;
    double score;
  };
  std::vector<Score> scores;
  for (const auto& m : running.members) {
    scores.push_back(
        {m.code, score_of(running.kind, m.start_value, measure(tx, running.kind, m.code))});
  }
  std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
    return a.score > b.score || (a.score == b.score && a.code < b.code);
  });
  const auto it =
      std::find_if(scores.begin(), scores.end(), [&](const Score& s) { return s.code == code; });
  if (it == scores.end()) return std::nullopt;
  return Standing{static_cast<std::int32_t>(it - scores.begin() + 1), running.kind, it->score};
}

}  // namespace

std::optional<Standing> competition_standing(StorageTx& tx, std::int32_t code, std::int64_t now) {
  const auto running = tx.running_competition(code, now);
  if (!running) return std::nullopt;
  return standing_in(tx, *running, code);
}

std::string score_text(const Standing& standing, char decimal) {
  if (standing.kind == 0) return int_text(static_cast<std::int32_t>(standing.score));
  return rounded_float_text(static_cast<float>(standing.score), decimal);
}

// The player's place in their running competition, "0" when not in one.
HandlerReply his_friends_lead(const RequestForm& form, const RequestContext& context,
                              StorageTx& tx) {
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto standing = competition_standing(tx, access.player->code, context.now);
  return reply_text(standing ? int_text(standing->place) : "0");
}

// The player's running competition as its table and the invitation notice show it: the kind,
// the time left, the player's own place and score, who started it; the empty text for none.
HandlerReply competition(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const Player& me = *access.player;
  const auto running = tx.running_competition(me.code, context.now);
  if (!running) return reply_text("");
  const auto standing = standing_in(tx, *running, me.code);
  if (!standing) return reply_text("");
  const auto creator = tx.player(running->creator);
  constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
  CompetitionNote note;
  // The game tells competitions apart by this number only; past 32 bits it starts again at 1.
  note.id = static_cast<std::int32_t>((running->id - 1) % kTop + 1);
  note.kind = running->kind;
  note.left =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(running->ends - context.now, 0, kTop));
  note.place = standing->place;
  note.score = score_text(*standing, me.decimal);
  note.players = static_cast<std::int32_t>(running->members.size());
  note.from = running->creator;
  note.name = creator ? creator->name : std::string();
  return reply_text(encode_competition(note));
}

}  // namespace homerig
