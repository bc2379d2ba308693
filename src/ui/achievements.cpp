/*
 * Checks a fixed table of milestones against the store and shows which are held. `look` does the
 * work, at opening and then from `frame` when the countdown runs out: it records newly reached
 * entries, sets the marks and gathers one notice for the whole pass. What was reached is kept in
 * the store, so a milestone told once is not told again while its key holds 1.
 */
#include "ui/achievements.h"

#include <iterator>

#include "common/ownership.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

namespace a = keys::achievement;

constexpr int kTopLevel = 5;
constexpr std::int32_t kWeek = 7;
constexpr std::int32_t kMemoryLevels = 10;
constexpr float kLookEvery = 1.0f;

bool tier_at_least(const PrefStore& st, int tier) { return current_pc_tier(st) >= tier; }

bool parts_maxed(const PrefStore& st) {
  const int tier = current_pc_tier(st);
  // Tier 0 ends here, before a part level is looked up for it.
  if (tier == 0) return false;
  for (const keys::Part part : keys::kParts) {
    if (st.ReadInt(keys::part_level(part, tier)) < kTopLevel) return false;
  }
  return true;
}

// The position of an entry ties it to `Names[i]` and `Marks[i]`, so a new entry needs its objects
// at the same place in both lists.
constexpr Achievement kList[] = {
    {a::kFirstPc, "First PC", [](const PrefStore& st) { return tier_at_least(st, 1); }},
    {a::kTier5, "A tier 5 PC", [](const PrefStore& st) { return tier_at_least(st, 5); }},
    {a::kTier10, "A tier 10 PC", [](const PrefStore& st) { return tier_at_least(st, 10); }},
    {a::kTier20, "A tier 20 PC", [](const PrefStore& st) { return tier_at_least(st, 20); }},
    {a::kPartsMaxed, "Every part of a PC at level 5", parts_maxed},
    {a::kFirstHouse, "First house", [](const PrefStore& st) { return best_house(st) > 0; }},
    {a::kWeekStreak, "A week of daily rewards in a row",
     [](const PrefStore& st) { return st.ReadInt(keys::kTimes) >= kWeek; }},
    {a::kFirstFriend, "First friend",
     [](const PrefStore& st) { return !st.ReadString(keys::friend_code(0)).empty(); }},
    {a::kCompany, "A company of your own",
     [](const PrefStore& st) { return st.ReadInt(keys::kStatus) == 1; }},
    {a::kMemory10, "Ten levels of the memory grid in one game",
     [](const PrefStore& st) { return st.ReadInt(keys::kBestScore) >= kMemoryLevels; }},
};

}  // namespace

std::span<const Achievement> achievements() { return kList; }

void Achievements::describe(Schema<Achievements>& s) {
  s.field("Notice", &Achievements::Notice).field("NoticeText", &Achievements::NoticeText);
  s.field("Names", &Achievements::Names).field("Marks", &Achievements::Marks);
  s.field("Count", &Achievements::Count);
  s.op("Close", &Achievements::Close);
}

void Achievements::on_open() {
  for (std::size_t i = 0; i < std::size(kList) && i < Names.size(); ++i)
    Names[i].set_text(kList[i].name);
  countdown_ = kLookEvery;
  look();
}

void Achievements::frame(float dt) {
  if ((countdown_ -= dt) > 0.0f) return;
  countdown_ = kLookEvery;
  look();
}

void Achievements::Close() { Notice.hide(); }

void Achievements::look() {
  PrefStore& st = store();
  std::string told;
  std::int32_t held = 0;
  for (std::size_t i = 0; i < std::size(kList); ++i) {
    const Achievement& m = kList[i];
    // Once the key holds 1 the condition is no longer asked, so a milestone stays held even if the
    // state behind it falls back.
    if (st.ReadInt(m.key) != 1 && m.reached(st)) {
      st.WriteInt(m.key, 1);
      if (!told.empty()) told += '\n';
      told += "Achievement: ";
      told += m.name;
    }
    // Read after the write above, so a milestone reached in this pass is marked and counted at
    // once.
    const bool is_held = st.ReadInt(m.key) == 1;
    held += is_held ? 1 : 0;
    if (i < Marks.size()) Marks[i].set_shown(is_held);
  }
  if (!told.empty()) {
    NoticeText.set_text(told);
    Notice.show();
  }
  // `held_` starts at -1, so the first look writes the count even when it is 0.
  if (held != held_) {
    held_ = held;
    Count.set_text(int_text(held) + " of " + int_text(static_cast<std::int32_t>(std::size(kList))) +
                   " reached");
  }
}

}  // namespace homerig
