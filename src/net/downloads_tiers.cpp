#include "net/downloads_tiers.h"

#include "common/fetch_int.h"
#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "net/downloads.h"
#include "wire/endpoints.h"
#include "wire/value_text.h"

namespace homerig {

namespace {
constexpr std::string_view kPcPath = paths::kPc;
constexpr std::string_view kHousePath = paths::kHouse;
}  // namespace

void LevelDownload::on_open() { start(fetch()); }

Flow LevelDownload::fetch() {
  code = store().ReadInt(keys::kCode);
  const auto level = co_await fetch_int(ctx(), download_request(path_, "6", code), kErrorPrefix);
  if (!level) co_return;
  PrefStore& st = store();
  pc = st.ReadInt(keys::kPc);
  // A tier of 0 (no tier downloaded yet) names a key no other code reads.
  st.WriteInt(keys::part_level(part_, pc), *level);
}

void Cpu::describe(Schema<Cpu>& s) { s.field("code", &Cpu::code).field("pc", &Cpu::pc); }
void MotherBoard::describe(Schema<MotherBoard>& s) {
  s.field("code", &MotherBoard::code).field("pc", &MotherBoard::pc);
}
void Power::describe(Schema<Power>& s) { s.field("code", &Power::code).field("pc", &Power::pc); }
void GraphicCard::describe(Schema<GraphicCard>& s) {
  s.field("code", &GraphicCard::code).field("pc", &GraphicCard::pc);
}

void repair_pc_chain(PrefStore& store) {
  for (int k = 2; k <= keys::kTierCount; ++k) {
    if (store.ReadInt(keys::pc(k)) != 1) continue;
    for (int below = 1; below < k; ++below) store.WriteInt(keys::pc(below), 1);
  }
}

void repair_house_chain(PrefStore& store) {
  const bool h1 = store.ReadInt(keys::house(1)) == 1;
  const bool h2 = store.ReadInt(keys::house(2)) == 1;
  const bool h3 = store.ReadInt(keys::house(3)) == 1;
  // Each later test overrides the earlier one, so the highest flag read decides.
  int chain = 0;
  if (h1) chain = 1;
  if (h2) chain = 2;
  if (h3) chain = 3;
  for (int n = 1; n <= 3; ++n) store.WriteInt(keys::house(n), n <= chain ? 1 : 0);
}

void Pc::describe(Schema<Pc>& s) { s.field("code", &Pc::code); }

void Pc::on_open() { start(fetch()); }

Flow Pc::fetch() {
  code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(download_request(kPcPath, "4", code));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  // The number is read first, so a reply that is not one writes nothing at all.
  const auto tier = read_int(reply.text);
  if (!tier) {
    log(unreadable_line(kPcPath, reply.text));
    co_return;
  }
  PrefStore& st = store();
  st.WriteInt(keys::kPc, *tier);
  st.WriteInt(keys::pc_suffix(reply.text), 1);
  repair_pc_chain(st);
}

void House::describe(Schema<House>& s) { s.field("code", &House::code); }

void House::on_open() { start(fetch()); }

Flow House::fetch() {
  code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(download_request(kHousePath, "5", code));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  // No number is parsed: any text becomes part of a key, and a stray key flags no house.
  PrefStore& st = store();
  st.WriteInt(keys::house_suffix(reply.text), 1);
  repair_house_chain(st);
}

}  // namespace homerig
