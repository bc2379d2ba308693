/*
 * Turns form fields into typed values and resolves the player a request names into an Access
 * holding either that player or a refusal. RequestForm's readers all pass through read(), and the
 * typed ones add a kind check and parsing on top. The owner and public gates take the code from
 * there, look the player up in storage and compare the install secret where one is required.
 * Refusals come before any write, so a refused request leaves storage as it was.
 */
#include "handlers/access.h"

#include "wire/assert.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// When a name is repeated, the first field wins. The result is a view, so the text behind the
// field must outlive it.
std::optional<std::string_view> first(const Form& form, std::string_view name) {
  for (const auto& f : form) {
    if (f.name == name) return f.value;
  }
  return std::nullopt;
}

std::optional<std::int32_t> positive(std::optional<std::int32_t> code) {
  if (!code || *code <= 0) return std::nullopt;
  return code;
}

}  // namespace

std::optional<std::string_view> RequestForm::read(const RequestField& field) const {
  // Recorded before the endpoint check, so a read is noted even when it yields nothing.
  if (reads_) reads_->push_back(field);
  // A field the endpoint does not carry reads as missing, even if the client sent it.
  if (!carries(endpoint_, field)) return std::nullopt;
  return first(form_, field.name);
}

std::optional<std::string_view> RequestForm::text(const RequestField& field) const {
  return read(field);
}

std::optional<std::int32_t> RequestForm::integer(const RequestField& field) const {
  // Code is accepted here too because code() parses through this method.
  HOMERIG_ASSERT(field.kind == RequestKind::Int || field.kind == RequestKind::Code,
                 "an integer read of a field that is not one");
  const auto text = read(field);
  return text ? read_int_text(*text) : std::nullopt;
}

std::optional<std::int64_t> RequestForm::integer64(const RequestField& field) const {
  HOMERIG_ASSERT(field.kind == RequestKind::Int64, "a 64-bit read of a field that is not one");
  const auto text = read(field);
  return text ? read_int64_text(*text) : std::nullopt;
}

std::optional<std::int32_t> RequestForm::code(const RequestField& field) const {
  HOMERIG_ASSERT(field.kind == RequestKind::Code, "a code read of a field that is not a code");
  return positive(integer(field));
}

std::optional<std::string_view> RequestForm::mirrored(const WireField& field) const {
  return read({field.wire, field_kind(field.kind)});
}

std::optional<std::int32_t> code_field(const Form& form) {
  // No endpoint is known yet, so this searches the form directly, with neither the carries() check
  // nor the recording of reads.
  const auto text = first(form, fields::kCode.name);
  return positive(text ? read_int_text(*text) : std::nullopt);
}

namespace {

Access refused(int status, std::string reason) {
  return {std::nullopt, {status, std::move(reason)}};
}

}  // namespace

Access owner_write(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto code = form.code();
  if (!code) return refused(400, "code missing or malformed");
  if (context.install.empty()) return refused(403, "install secret missing");
  if (auto player = tx.player(*code)) {
    if (player->install != context.install) return refused(403, "code bound to another install");
    // The game writes every few seconds while it runs: once a resolution is enough to tell who
    // played today, and costs one write of the row per player in that time.
    if (context.now - player->seen >= kSeenResolution) {
      // Keeps the returned copy in step with the row just marked.
      player->seen = context.now;
      tx.mark_seen(player->code, context.now);
    }
    return {std::move(player), {}};
  }
  // One install, one code: a secret that already owns a player cannot claim a second one.
  if (tx.code_of_install(context.install)) return refused(403, "install already bound");
  Player player;
  player.code = *code;
  player.install = context.install;
  player.created = context.now;
  player.profit_reached = context.now;  // its 0 counts as reached when the player appeared
  player.seen = context.now;
  tx.insert_player(player);
  return {std::move(player), {}};
}

Access owner_read(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto code = form.code();
  if (!code) return refused(400, "code missing or malformed");
  auto player = tx.player(*code);
  if (!player) return refused(404, "unknown player");
  // The empty test comes first so that a missing secret cannot match an empty stored one.
  if (context.install.empty() || player->install != context.install) {
    return refused(403, "not this player's install");
  }
  return {std::move(player), {}};
}

std::optional<std::int32_t> asker_code(const RequestContext& context, StorageTx& tx) {
  if (context.install.empty()) return std::nullopt;
  return tx.code_of_install(context.install);
}

bool held_by_asker(std::int32_t holder, const RequestContext& context, StorageTx& tx) {
  // An empty optional equals no integer, so a request without a bound secret holds nothing,
  // whatever the holder.
  return asker_code(context, tx) == holder;
}

Access public_read(const RequestForm& form, const RequestContext&, StorageTx& tx) {
  const auto code = form.code();
  if (!code) return refused(400, "code missing or malformed");
  auto player = tx.player(*code);
  if (!player) return refused(404, "unknown player");
  return {std::move(player), {}};
}

}  // namespace homerig
