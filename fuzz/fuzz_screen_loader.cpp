// Screen files: JSON from disk (the built-in screens, or any folder given with --screens), checked
// against the component registry. A file the loader accepts must then open and run: the checks are
// what stands between a file and the components' fields.
//
// Input: the text of one screen file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen_loader.h"
#include "fuzz_check.h"
#include "fuzz_game.h"
#include "host/game_registry.h"

namespace homerig {
namespace {

constexpr std::string_view kOrigin = "fuzzed.json";
// Enough taps to reach every control of a real screen, few enough to keep an input fast.
constexpr std::size_t kMaxTaps = 48;

const Registry& registry() {
  static const Registry r = [] {
    Registry made;
    register_game_components(made);
    return made;
  }();
  return r;
}

void collect(const std::vector<ObjectDef>& objects, std::vector<const ObjectDef*>& out) {
  for (const ObjectDef& o : objects) {
    out.push_back(&o);
    collect(o.children, out);
  }
}

// Opens every screen of the file, runs frames, and taps and types into every control as a player
// could, with the server never answering.
void play(const ScreenCatalog& catalog) {
  fuzz::FuzzGame game(registry(), catalog);
  std::size_t taps = 0;
  for (const auto& [index, def] : catalog.all()) {
    const auto opened = game.open(index);
    FUZZ_CHECK(!opened, "screen " + std::to_string(index) + " loaded but did not open: " + *opened);
    game.frames(2, 0.25f);
    std::vector<const ObjectDef*> objects;
    collect(def->objects, objects);
    for (const ObjectDef* o : objects) {
      if (taps++ == kMaxTaps) return;
      // Controls may be hidden or gone after an earlier tap; the runtime refuses those.
      if (o->kind == ObjectKind::Input) {
        (void)game.type(o->id, "12");
      } else {
        (void)game.tap(o->id);
      }
      game.frames(1, 0.25f);
    }
  }
}

// "fuzzed.json: ..." or "fuzzed.json:LINE: ...".
bool names_the_file(const std::string& message) {
  const std::string origin(kOrigin);
  if (message.rfind(origin + ":", 0) != 0) return false;
  std::size_t i = origin.size() + 1;
  while (i < message.size() && message[i] >= '0' && message[i] <= '9') ++i;
  return message.compare(i, 1, i == origin.size() + 1 ? " " : ":") == 0;
}

void check(const std::string& text) {
  // The modder's check goes through the whole file past every fault; each one names the file,
  // and a file it finds no fault in loads.
  std::vector<std::string> problems;
  check_screen_text(text, std::string(kOrigin), registry(), problems);
  for (const std::string& p : problems) FUZZ_CHECK(names_the_file(p), p);
  ScreenCatalog catalog;
  const auto error = catalog.load_text(text, std::string(kOrigin), registry());
  if (error) {
    // Nothing of a refused file is kept, and the message says which file it was.
    FUZZ_CHECK(catalog.size() == 0, *error);
    FUZZ_CHECK(names_the_file(*error), *error);
    FUZZ_CHECK(!problems.empty(),
               "the check found nothing in a file that does not load: " + *error);
    return;
  }
  play(catalog);
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  homerig::check(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
