#pragma once
// Milestones of a player's game: a short list, each reached once and kept in the store. They pay
// nothing: they only tell the player how far the game has come.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/pref_store.h"
#include "engine/schema.h"

namespace homerig {

struct Achievement {
  std::string_view key;   // keys::achievement, 1 once reached
  std::string_view name;  // what the player reads
  bool (*reached)(const PrefStore& store);
};

// Every milestone, in the order the list shows them.
std::span<const Achievement> achievements();

// When its screen opens and once a second after, the component looks at the store: each
// milestone reached that the store does not hold yet is written (1) and told in `NoticeText`,
// with `Notice` shown. `Names` and `Marks` hold one object per milestone, in the list's order: the
// names are written when the screen opens, a mark is shown while its milestone is held; `Count`
// says how many of them are.
class Achievements : public Component {
 public:
  static void describe(Schema<Achievements>& s);
  void on_open() override;
  void frame(float dt) override;
  // Hides `Notice` (bound to its close control).
  void Close();

  ObjectRef Notice;
  TextRef NoticeText;
  RefList Names;
  RefList Marks;
  TextRef Count;

 private:
  void look();
  float countdown_ = 0.0f;
  std::int32_t held_ = -1;  // what `Count` shows
};

}  // namespace homerig
