/*
 * Writes the open screen as lines of text, walking its visible objects and remembering the text
 * last told for each id so that a repeat call writes only differences.
 */
#include "app/screen_narrator.h"

#include "engine/runtime.h"
#include "engine/screen_object.h"

namespace homerig {

namespace {

template <typename Visit>
void each_visible(const ScreenObject& object, Visit&& visit) {
  // Stops the whole branch: children of a hidden object are not visited, whatever their own
  // shown() says.
  if (!object.shown()) return;
  visit(object);
  for (const auto& child : object.children()) each_visible(*child, visit);
}

}  // namespace

void ScreenNarrator::tell(const Runtime& runtime, std::ostream& out) {
  const LiveScreen* screen = runtime.screen();
  if (!screen) return;
  if (screen->index() != screen_) {
    screen_ = screen->index();
    told_.clear();
    out << "[screen " << screen_;
    if (!screen->def().name.empty()) out << " " << screen->def().name;
    out << "]\n";
  }
  for (const auto& root : screen->roots()) {
    each_visible(*root, [&](const ScreenObject& o) {
      if (o.text().empty()) return;
      // try_emplace leaves an existing entry alone, so it->second still holds the text told last
      // time.
      auto [it, added] = told_.try_emplace(o.id(), o.text());
      if (!added && it->second == o.text()) return;
      it->second = o.text();
      out << "  " << o.id() << ": " << o.text() << "\n";
    });
  }
}

}  // namespace homerig
