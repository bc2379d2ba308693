// The game's request flows reading what the server answers: one of the built-in screens runs with
// every request it sends answered from the input, so each component's handling of a reply (and
// of an error) meets texts no honest server writes.
//
// Input: byte 0 picks the screen, byte 1 the decimal separator (odd: ','); then one answer a
// line, used in turn for every request sent: "!TEXT" fails the request with TEXT as the error,
// any other line is a reply body.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "fuzz_check.h"
#include "fuzz_game.h"
#include "host/game_registry.h"
#include "wire/form_codec.h"
#include "wire/index.h"

namespace homerig {
namespace {

constexpr int kFrames = 24;

// The registry and the built-in screens, made on the first input and shared by every later one.
struct BuiltIn {
  BuiltIn() {
    register_game_components(registry);
    const auto error = catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", registry);
    FUZZ_CHECK(!error, *error);
  }
  Registry registry;
  ScreenCatalog catalog;
};

const BuiltIn& built_in() {
  static const BuiltIn made;
  return made;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

void collect(const std::vector<ObjectDef>& objects, std::vector<std::string>& ids) {
  for (const ObjectDef& o : objects) {
    ids.push_back(o.id);
    collect(o.children, ids);
  }
}

// Whatever the game sends, the server must accept as a form under its default limits, or the
// request is refused before any handler reads it.
void check_sent(const ScriptedHttp::Sent& sent) {
  static const ServerConfig limits;
  FUZZ_CHECK(sent.body.size() <= limits.session.max_body_bytes,
             sent.path + " " + fuzz::quoted(sent.body));
  const auto form = decode_form(sent.body, {limits.game.max_fields, limits.game.max_field_bytes});
  FUZZ_CHECK(form.has_value() || sent.method == HttpMethod::Get,
             sent.path + " " + fuzz::quoted(sent.body));
}

void run(std::uint8_t screen_choice, char decimal, std::string_view answers_text) {
  const ScreenCatalog& catalog = built_in().catalog;
  if (catalog.size() == 0) return;
  auto chosen = catalog.all().begin();
  std::advance(chosen, screen_choice % catalog.size());

  fuzz::FuzzGame game(built_in().registry, catalog);
  game.locale.set(decimal);
  const auto answers = lines(answers_text);
  std::size_t next_answer = 0;
  std::size_t answered = 0;  // requests in game.http.sent() that have an outcome

  if (game.open(chosen->first)) return;
  std::vector<std::string> ids;
  collect(chosen->second->objects, ids);
  for (int frame = 0; frame < kFrames; ++frame) {
    // A tap each frame on the next control of the first screen, wherever the game went since.
    if (static_cast<std::size_t>(frame) < ids.size()) (void)game.tap(ids[index_of(frame)]);
    const auto& sent = game.http.sent();
    for (; answered < sent.size() && !answers.empty(); ++answered) {
      check_sent(sent[answered]);
      const std::string_view answer = answers[next_answer++ % answers.size()];
      if (!answer.empty() && answer.front() == '!') {
        // An error always has a text; an empty one would stand for an answer.
        const std::string error(answer.size() > 1 ? answer.substr(1) : "connection refused");
        game.http.fail(sent[answered].path, error);
      } else {
        game.http.reply(sent[answered].path, std::string(answer));
      }
    }
    game.frames(1, 0.5f);
  }
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  homerig::run(data[0], (data[1] & 1) ? ',' : '.',
               std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));
  return 0;
}
