/*
 * Maps each line of a script to a handler through one table of rows. find_script_command() picks
 * the row whose words begin the line, and script_command_error() tells whether enough arguments
 * follow; a handler may run only after that, because it indexes c.words on the strength of that
 * count. Handlers act through ScriptContext, whose session() starts the game when none is running,
 * and they report failure by calling fail_script(), which throws and so ends the handler at once.
 * The help text is printed from the same table.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <cmath>

#include "app/script_ads.h"
#include "app/script_bodies.h"
#include "app/script_context.h"
#include "app/script_expects.h"

namespace homerig {

namespace {

// Handlers index the line's words from the command word: c.words[1] is its first argument (the
// sub-word of a family), c.after(k) the free text after word k. The row has checked the count.

void load_screens(ScriptContext& s, const CommandLine& c) {
  // An error returned by the loader ends the script with the loader's own message. The path is
  // free text, so it may hold spaces, and a relative one is taken from the script's folder.
  if (auto e = s.catalog().load_file(s.resolve(c.after(0)), s.registry())) fail_script(*e);
}

// The reader puts the included file's lines in place of this one (app/script_reader.cpp), so a
// run never reaches it.
void include_script(ScriptContext&, const CommandLine&) {
  fail_script("include is read before the script runs");
}

// Closes the running game as well, so commands that follow start a new one from the given folder.
void use_data_dir(ScriptContext& s, const CommandLine& c) { s.set_data_dir(s.resolve(c.after(0))); }

// Sets the decimal separator and the date order together, so the two cannot be mixed from a
// script. Only the platform is touched: a running game is neither closed nor started.
void set_locale(ScriptContext& s, const CommandLine& c) {
  HeadlessPlatform& p = s.platform();
  if (c.words[1] == "dot") {
    p.locale.set('.');
    p.clock.set_day_first_text(false);
  } else if (c.words[1] == "comma") {
    p.locale.set(',');
    p.clock.set_day_first_text(true);
  } else {
    fail_script("locale must be dot or comma");
  }
}

void seed_random(ScriptContext& s, const CommandLine& c) {
  // The cast wraps negative seeds instead of refusing them: -1 seeds the source with 4294967295. A
  // seed above 2147483647 fails in parse_int32() before the cast.
  s.platform().rng.seed(static_cast<std::uint32_t>(parse_int32(c.words[1], "seed")));
}

// The value is the rest of the line after the name, so it may contain spaces. The session is ended
// only for the server address and only with a real server; other settings are changed under the
// running game.
void set_setting(ScriptContext& s, const CommandLine& c) {
  const std::string& name = c.words[1];
  const std::string value = c.after(1);
  // A real server's address is read when a session starts.
  if (name == "server_base_url" && s.real_server()) s.end_session();
  // The name is checked by the settings themselves: false means that they did not take it.
  if (!s.platform().settings.set(name, value)) fail_script("unknown setting \"" + name + "\"");
}

void set_clock(ScriptContext& s, const CommandLine& c) {
  CivilTime t;
  // The row asks for no arguments, so a bare "clock" gets as far as this parse instead of being
  // stopped by the argument count.
  if (!parse_civil_time(c.after(0), t)) fail_script("clock needs YYYY-MM-DD HH:MM:SS");
  s.platform().clock.set(t);
}

void use_server(ScriptContext& s, const CommandLine& c) { s.set_server(c.words[1]); }

// open, tap and type are steps of their own: the runtime ends each one (a screen change asked
// for during it happens at its end) before the next command.
void open_screen(ScriptContext& s, const CommandLine& c) {
  // A screen that cannot be opened fails the line before anything is drawn; tap and type keep the
  // same order of act, check, present.
  if (auto e = s.session().runtime().open(parse_int32(c.words[1], "INDEX"))) fail_script(*e);
  s.present();
}

void tap_control(ScriptContext& s, const CommandLine& c) {
  if (auto e = s.session().runtime().tap(c.words[1])) fail_script(*e);
  s.present();
}

void type_text(ScriptContext& s, const CommandLine& c) {
  // The row requires only the ID, so a line that ends there edits the input to an empty text.
  std::string text = c.after(1);
  if (auto e = s.session().runtime().edit(c.words[1], text)) fail_script(*e);
  s.present();
}

void run_frames(ScriptContext& s, const CommandLine& c) {
  const int n = parse_int32(c.words[1], "N");
  const double dt = parse_number(c.words[2], "DT");
  // Zero is allowed for both. N = 0 runs no frame but still starts the game if none is running; DT
  // = 0 runs frames with the game clock standing still.
  if (n < 0 || dt < 0) fail_script("N and DT must not be negative");
  s.run_frames(n, dt);
}

void advance_time(ScriptContext& s, const CommandLine& c) {
  const double total = parse_number(c.words[1], "SECONDS");
  // The count is rounded up to whole frames: 0.02 s is 1.2 frames and runs 2. For 1 s the quotient
  // should be 60, and taking 1e-6 off before the ceiling keeps a result a hair above 60 from
  // becoming 61. A total of 0 or less runs no frame.
  const double dt = 1.0 / 60.0;
  // Whole frames until the time has passed; the half-frame slack absorbs rounding of the sum.
  const long frames = std::lround(std::ceil(total / dt - 1e-6));
  s.run_frames(static_cast<int>(frames), dt);
}

void settle_requests(ScriptContext& s, const CommandLine& c) {
  // The limit is real time, not game time, because the frames run by settle() do not move the game
  // clock.
  const double limit = c.words.size() > 1 ? parse_number(c.words[1], "SECONDS") : 10.0;
  if (limit <= 0) fail_script("SECONDS must be more than 0");
  s.settle(limit);
}

void reply_request(ScriptContext& s, const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  // The status form needs the number to be there, so "reply P status 404" answers with 404 and an
  // empty body, while "reply P status" has only three words and sends the word "status" as the
  // body. A body that begins with the word status and goes on is read as the status form, and
  // fails when the next word is not an integer.
  if (w.size() >= 4 && w[2] == "status")
    s.platform().http.reply(w[1], c.after(3), parse_int32(w[3], "status"));
  else
    s.platform().http.reply(w[1], c.after(1));
}

void fail_request(ScriptContext& s, const CommandLine& c) {
  // The error text is optional, since the row asks only for the path.
  s.platform().http.fail(c.words[1], c.after(1));
}

void store_set(ScriptContext& s, const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  PrefStore& st = s.session().store();
  // The words count from the command: 0 and 1 are "store set", 2 is the key, 3 the type, and the
  // value is everything after that. A value that does not parse as its type fails before the store
  // is written.
  const std::string value = c.after(3);
  if (w[3] == "int")
    st.WriteInt(w[2], parse_int32(value, "VALUE"));
  else if (w[3] == "float")
    st.WriteFloat(w[2], static_cast<float>(parse_number(value, "VALUE")));
  else if (w[3] == "text")
    st.WriteString(w[2], value);
  else
    fail_script("type must be int, float or text");
  // This command runs no game frame, so the store's end of frame is called by hand after the
  // write.
  st.end_frame();
}

void take_screenshot(ScriptContext& s, const CommandLine& c) {
  ScriptDisplay* display = s.options().display;
  // Returns before session() is called, so a headless run does not start the game just for a
  // screenshot, and the same script can be used in both modes.
  if (!display) return;
  if (auto e = display->screenshot(s.session().runtime(), s.resolve(c.after(0)))) fail_script(*e);
}

void clear_log(ScriptContext& s, const CommandLine&) { s.platform().log.clear(); }

void restart_game(ScriptContext& s, const CommandLine&) {
  // Starts the new game at once instead of leaving it to the next command, so a profile that
  // cannot be opened fails on this line.
  s.end_session();
  s.session();
}

// How a row reads its last argument: one word (a " #" after it starts a comment), or the text
// to the end of the line.
constexpr bool kWord = false;
constexpr bool kText = true;

// Two lines a row, whatever their length, so the table reads as one.
// clang-format off
constexpr ScriptCommand kCommands[] = {
    {"include", "FILE", 1, kText, include_script,
     "the commands of another script, in place of this line (for shared set-ups)"},
    {"screens", "FILE", 1, kText, load_screens,
     "load screen files over the built-in ones (a screen of the same index is replaced)"},
    {"data-dir", "DIR", 1, kText, use_data_dir,
     "use this profile folder (default: a fresh temporary one); ends the running game"},
    {"locale", "dot|comma", 1, kWord, set_locale,
     "decimal separator of number texts (comma: day-first dates too)"},
    {"seed", "N", 1, kWord, seed_random,
     "seed the random source"},
    {"setting", "NAME VALUE", 2, kText, set_setting,
     "set a configuration setting"},
    {"clock", "YYYY-MM-DD HH:MM:SS", 0, kWord, set_clock,
     "set the local clock"},
    {"server", "fake|URL", 1, kWord, use_server,
     "scripted replies (default) or a real server; ends the running game"},
    {"open", "INDEX", 1, kWord, open_screen,
     "open a screen (a step of its own)"},
    {"frames", "N DT", 2, kWord, run_frames,
     "run N frames; each moves the clock on by DT seconds"},
    {"advance", "SECONDS", 1, kWord, advance_time,
     "run frames of 1/60 s until SECONDS have passed"},
    {"settle", "[SECONDS]", 0, kWord, settle_requests,
     "run frames of 0 s until no request waits for its outcome (limit: 10 s)"},
    {"tap", "ID", 1, kWord, tap_control,
     "tap a control as a player would (a step of its own)"},
    {"type", "ID TEXT", 1, kText, type_text,
     "set an input's text and fire its on_edit (a step of its own)"},
    {"reply", "PATH [status N] TEXT", 1, kText, reply_request,
     "the oldest request to PATH without an outcome gets this reply (and HTTP status)"},
    {"fail", "PATH TEXT", 1, kText, fail_request,
     "the oldest request to PATH without an outcome fails with this error"},
    {"contact", "A B", 2, kWord, contact_bodies,
     "the live bodies A and B begin to touch, as the engine reports it (a step of its own)"},
    {"random", "V ...", 1, kWord, script_random,
     "the next draws of the random source give V ... in order, then the seeded source again"},
    {"store set", "KEY int|float|text VALUE", 3, kText, store_set,
     "write a key of the store"},
    {"expect store", "KEY int|float|text VALUE", 3, kText, expect_store,
     "the key, read with that type, holds VALUE (a float: rounded to 32 bits, exactly)"},
    {"expect text", "ID TEXT", 1, kText, expect_text,
     "the text, button or input ID shows exactly TEXT"},
    {"expect read", "ID TEXT", 1, kText, expect_read,
     "ID's text as the player reads it in the profile's language (words, units, amounts) is TEXT"},
    {"expect translated", "LANGUAGE [except ID ...]", 1, kWord, expect_translated,
     "every text with words the open screen shows (but IDs) has an entry in LANGUAGE's catalogue"},
    {"expect shown", "ID", 1, kWord, expect_shown,
     "object ID's own shown flag is on"},
    {"expect hidden", "ID", 1, kWord, expect_hidden,
     "object ID's own shown flag is off"},
    {"expect enabled", "ID", 1, kWord, expect_enabled,
     "control ID can be used now (it is not drawn faded)"},
    {"expect disabled", "ID", 1, kWord, expect_disabled,
     "control ID can do nothing now and is drawn faded"},
    {"expect screen", "INDEX", 1, kWord, expect_screen,
     "screen INDEX is the open one"},
    {"expect sent", "PATH BODY|none", 2, kText, expect_sent,
     "the oldest unchecked request to PATH carried exactly these fields (none: there is none)"},
    {"expect played", "ID CLIP|none", 2, kWord, expect_played,
     "the last animation clip played on object ID is CLIP (none: no clip has played)"},
    {"expect log", "TEXT", 0, kText, expect_log,
     "the debug log has this line"},
    {"log clear", "", 0, kWord, clear_log,
     "forget the debug log's lines so far: a later expect log sees only newer ones"},
    {"expect sound", "SOURCE CLIP|none", 2, kWord, expect_sound,
     "the oldest unchecked clip played on SOURCE is CLIP (none: no unchecked clip played on it)"},
    {"expect opened", "ADDRESS|none", 1, kWord, expect_opened,
     "the oldest unchecked address given to the system browser is ADDRESS (none: there is none)"},
    {"expect animator", "ID on|off", 2, kWord, expect_animator,
     "the animator of object ID has (on) or has not (off) been switched on since its screen opened"},
    {"ad first interstitial", "loaded|fail TEXT|close", 1, kText, ad_first_interstitial,
     "first ad network: the current interstitial's oldest load answers, or the last one shown closes"},
    {"ad first rewarded", "loaded|fail TEXT|complete|close", 1, kText, ad_first_rewarded,
     "first ad network: the video's oldest load answers, or the video on screen plays out or closes"},
    {"ad second", "PLACEMENT loaded|fail KIND MESSAGE|complete|skip|unknown", 2, kText, ad_second,
     "second ad network: the placement's oldest load answers, or its oldest show on screen ends"},
    {"expect ad", "first|second init|load|show ...|none", 3, kWord, expect_ad,
     "the record of the game's calls of the ad networks (docs/scripts.md lists the forms)"},
    {"expect body", "ID x|y|vx|vy|angle VALUE|LOW HIGH", 3, kWord, expect_body,
     "a live body's position, velocity or angle (degrees) is VALUE, or from LOW to HIGH (0.01 slack)"},
    {"expect copies", "ID N", 2, kWord, expect_copies,
     "template ID has exactly N live copies"},
    {"screenshot", "FILE", 1, kText, take_screenshot,
     "with --window, write a PNG of the window; headless, do nothing"},
    {"restart", "", 0, kWord, restart_game,
     "close the game as a player would and start it again from the profile"},
};
// clang-format on

// The words of `row` are the first words of the line.
bool takes(const ScriptCommand& row, const std::vector<std::string>& words) {
  // Compares word by word, cutting the row's words at single blanks. For the row "expect played"
  // and the line "expect played hero none", the first pass matches "expect" and removes 7
  // characters, the second matches "played" and empties `rest`, so the row takes the line. Words
  // of the line beyond the row's are not looked at.
  std::size_t k = 0;
  std::string_view rest = row.words;
  while (!rest.empty()) {
    const std::size_t blank = std::min(rest.find(' '), rest.size());
    // The length test comes first, so a line shorter than the row is refused without reading past
    // its end: "expect" alone matches none of the two-word expect rows.
    if (k >= words.size() || words[k] != rest.substr(0, blank)) return false;
    ++k;
    rest.remove_prefix(std::min(blank + 1, rest.size()));
  }
  return true;
}

}  // namespace

// Counts blanks, so "ad first interstitial" gives 3. Rows must therefore separate their words by
// exactly one blank, with none at either end.
std::size_t ScriptCommand::word_count() const {
  return 1 + static_cast<std::size_t>(std::count(words.begin(), words.end(), ' '));
}

// The table is a constant of static storage, so the span stays valid for the whole run.
std::span<const ScriptCommand> script_commands() { return kCommands; }

// The longest match wins whatever the order of the table, so a one-word command could be added
// beside a family that begins with the same word.
const ScriptCommand* find_script_command(const std::vector<std::string>& words) {
  const ScriptCommand* best = nullptr;
  for (const ScriptCommand& row : kCommands)
    if (takes(row, words) && (!best || row.word_count() > best->word_count())) best = &row;
  return best;
}

// With no row, `words` must hold at least one word, because its first is read to choose the
// message.
std::string script_command_error(const ScriptCommand* row, const std::vector<std::string>& words) {
  if (!row) {
    // `expect` names the word it does not know; any other line is simply not a command.
    if (words[0] != "expect") return "unknown command";
    if (words.size() < 2) return "needs 1 argument(s)";
    return "unknown expectation \"" + words[1] + "\"";
  }
  // The count the message gives takes in a family's sub-words: "store set" needs 4 arguments.
  const std::size_t needed = row->word_count() - 1 + row->min_args;
  // `words` includes the command word itself, hence the extra 1: "store set" needs 4 arguments, so
  // the line must have 5 words. A row with one word and no minimum, such as "settle", passes with
  // the command alone.
  if (words.size() < needed + 1) return "needs " + std::to_string(needed) + " argument(s)";
  return "";
}

void print_script_commands(std::ostream& out) {
  // Two passes are needed, as the help column can start only once the longest usage is known.
  std::size_t width = 0;
  for (const ScriptCommand& row : kCommands)
    width = std::max(width, row.words.size() + 1 + row.synopsis.size());
  out << "Script commands, one a line (docs/scripts.md tells more):\n";
  for (const ScriptCommand& row : kCommands) {
    std::string usage(row.words);
    if (!row.synopsis.empty()) usage += " " + std::string(row.synopsis);
    // `width` is at least as long as each usage, so this unsigned subtraction cannot wrap, and two
    // blanks or more stand before the help.
    out << "  " << usage << std::string(width + 2 - usage.size(), ' ') << row.help << "\n";
  }
}

}  // namespace homerig
