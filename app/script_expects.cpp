/*
 * Checks the state of the game under a script against what an `expect` line asks for. Each handler
 * takes its operands from the words after the first two, reads the game through ScriptContext and
 * calls fail_script() on a mismatch; the code after that call relies on it not returning. Words
 * are indexed without a size check, because the reader has already refused lines with too few
 * arguments.
 */
#include "app/script_expects.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "common/reading.h"
#include "engine/pref_store.h"
#include "wire/form_codec.h"
#include "wire/keys.h"

namespace homerig {

namespace {

// Used for failure messages, so nothing is escaped. Each field adds at least its "=", so an empty
// `out` means the first field even when that field has no name and no value.
std::string show_form(const Form& form) {
  std::string out;
  for (const FormField& f : form) {
    if (!out.empty()) out += '&';
    out += f.name + "=" + f.value;
  }
  return out;
}

void expect_shown_as(ScriptContext& s, const CommandLine& c, bool shown) {
  ScreenObject& o = s.object(c.words[2]);
  if (o.shown() != shown) fail_script(std::string("found it ") + (o.shown() ? "shown" : "hidden"));
}

void expect_enabled_as(ScriptContext& s, const CommandLine& c, bool enabled) {
  ScreenObject& o = s.object(c.words[2]);
  if (o.enabled() != enabled)
    fail_script(std::string("found it ") + (o.enabled() ? "enabled" : "disabled"));
}

}  // namespace

void expect_store(ScriptContext& s, const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  PrefStore& st = s.session().store();
  const std::string value = c.after(3);
  if (w[3] == "int") {
    const std::int32_t want = parse_int32(value, "VALUE");
    if (st.ReadInt(w[2]) != want) fail_script("found " + std::to_string(st.ReadInt(w[2])));
  } else if (w[3] == "float") {
    // Narrowing VALUE to a float first lets 0.1 match a stored 0.1f, which differs from 0.1 at
    // double precision.
    const float want = static_cast<float>(parse_number(value, "VALUE"));
    const float got = st.ReadFloat(w[2]);
    // Bit-exact on purpose: the stored float is the game's own sum, and VALUE names it exactly.
    if (!(got == want)) {
      std::ostringstream os;
      // Nine significant digits tell any two floats apart. The default six would print the float
      // just above 1 as "1"; here it reads 1.00000012.
      os.precision(9);
      os << "found " << got;
      fail_script(os.str());
    }
  } else if (w[3] == "text") {
    if (st.ReadString(w[2]) != value) fail_script("found \"" + st.ReadString(w[2]) + "\"");
  } else {
    fail_script("type must be int, float or text");
  }
}

void expect_text(ScriptContext& s, const CommandLine& c) {
  // Compared with the object's own text, before the translation and number formatting that
  // expect_read() applies. Quotes around the operand keep blanks at its ends.
  const std::string want = c.after(2);
  ScreenObject& o = s.object(c.words[2]);
  if (o.text() != want) fail_script("found \"" + o.text() + "\"");
}

void expect_read(ScriptContext& s, const CommandLine& c) {
  const std::string want = c.after(2);
  ScreenObject& o = s.object(c.words[2]);
  const std::string language = s.session().store().ReadString(keys::kLanguage);
  // Builds the text as the player reads it, from the stored language, the platform's decimal
  // separator and the object's unit. The loop after it replaces the first separator left on each
  // pass, so two separators take two passes.
  std::string read =
      read_text(reading_for(&s.translations(), language, s.platform().locale.decimal_separator()),
                o.text(), o.style().unit);
  // The narrow space between digit groups is written as a plain blank in a script.
  for (std::size_t at; (at = read.find(kDigitGroupSeparator)) != std::string::npos;)
    read.replace(at, kDigitGroupSeparator.size(), " ");
  if (read != want) fail_script("reads \"" + read + "\"");
}

void expect_translated(ScriptContext& s, const CommandLine& c) {
  const std::string& language = c.words[2];
  const auto& all = s.translations();
  const auto it = all.find(language);
  if (it == all.end()) fail_script("no catalogue for \"" + language + "\"");
  // After "except": objects that show what players typed (a name, say), which no catalogue has.
  std::vector<std::string> typed;
  if (c.words.size() > 3) {
    if (c.words[3] != "except") fail_script("expected \"except ID ...\" after the language");
    // "except" with no ID after it is accepted: with four words, begin() + 4 is end() and the list
    // stays empty.
    typed.assign(c.words.begin() + 4, c.words.end());
  }
  const LiveScreen* screen = s.session().runtime().screen();
  if (!screen) fail_script("no screen is open");
  std::string missing;
  // A std::function, because the lambda has to call itself by name. It gathers every missing text,
  // so one failure lists them all.
  std::function<void(const ScreenObject&)> walk = [&](const ScreenObject& o) {
    // Returning here leaves out the children of a hidden object too. An object named after
    // "except" is skipped alone, and its children are still checked.
    if (!o.shown()) return;
    const bool skipped = std::find(typed.begin(), typed.end(), o.id()) != typed.end();
    if (!skipped && o.kind() != ObjectKind::Input && has_words(o.text()) &&
        !it->second.covers(o.text()))
      missing += (missing.empty() ? "" : ", ") + o.id() + " \"" + o.text() + "\"";
    for (const auto& child : o.children()) walk(*child);
  };
  for (const auto& o : screen->roots()) walk(*o);
  if (!missing.empty()) fail_script("not in " + language + ".po: " + missing);
}

void expect_shown(ScriptContext& s, const CommandLine& c) { expect_shown_as(s, c, true); }

void expect_hidden(ScriptContext& s, const CommandLine& c) { expect_shown_as(s, c, false); }

void expect_enabled(ScriptContext& s, const CommandLine& c) { expect_enabled_as(s, c, true); }

void expect_disabled(ScriptContext& s, const CommandLine& c) { expect_enabled_as(s, c, false); }

void expect_screen(ScriptContext& s, const CommandLine& c) {
  const int want = parse_int32(c.words[2], "INDEX");
  const int got = s.session().runtime().current_index();
  if (got != want) fail_script("found screen " + std::to_string(got));
}

// Reads the fake server's record only; against a real server it finds no request.
void expect_sent(ScriptContext& s, const CommandLine& c) {
  const std::string& path = c.words[2];
  ScriptedHttp& fake = s.platform().http;
  const std::string body = c.after(2);
  // Tested before decoding, so "none" is never taken for a form body.
  if (body == "none") {
    if (const auto* sent = fake.take_unchecked(path))
      fail_script("found a request: " + show_form(sent->fields));
    return;
  }
  // Decoded before a request is taken, so a malformed BODY fails the line without touching the
  // fake server's record.
  const auto want = decode_form(body, FormLimits{100000, 1 << 20});
  if (!want) fail_script("BODY is not a form body");
  const auto* sent = fake.take_unchecked(path);
  if (!sent) fail_script("no unchecked request to " + path);
  if (sent->fields != *want) fail_script("found " + show_form(sent->fields));
}

void expect_played(ScriptContext& s, const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  std::string last = "none";
  // No early exit: a later clip overwrites an earlier one, so "open" then "shut" on one object
  // leaves "shut". With no clip for the object, `last` stays "none", which a script can expect.
  for (const auto& [object_id, clip] : s.platform().animator.played())
    if (object_id == w[2]) last = clip;
  if (last != w[3]) fail_script("the last clip played on \"" + w[2] + "\" is " + last);
}

void expect_log(ScriptContext& s, const CommandLine& c) {
  const std::string want = c.after(1);
  const MemoryLog& log = s.platform().log;
  if (!log.has(want)) {
    // Each entry starts with a line break, so `lines` is empty only when the log has no entries,
    // even if it holds a blank one.
    std::string lines;
    for (const auto& l : log.lines()) lines += "\n    " + l;
    fail_script("the log has no such line; it holds:" +
                (lines.empty() ? std::string(" nothing") : lines));
  }
}

void expect_sound(ScriptContext& s, const CommandLine& c) {
  const std::string& source = c.words[2];
  const std::string& want = c.words[3];
  const std::string* clip = s.platform().audio.take_unchecked(source);
  if (want == "none") {
    if (clip) fail_script("found " + *clip + " played on " + source);
    return;
  }
  if (!clip) fail_script("no unchecked clip played on " + source);
  if (*clip != want) fail_script("the oldest unchecked clip on " + source + " is " + *clip);
}

void expect_opened(ScriptContext& s, const CommandLine& c) {
  // Only this one word is unquoted, so an address can be written with or without quotes but cannot
  // contain blanks.
  const std::string want = unquote(c.words[2]);
  const std::string* address = s.platform().browser.take_unchecked();
  if (want == "none") {
    if (address) fail_script("found \"" + *address + "\" opened");
    return;
  }
  if (!address) fail_script("no unchecked address opened");
  if (*address != want) fail_script("the oldest unchecked address opened is \"" + *address + "\"");
}

void expect_animator(ScriptContext& s, const CommandLine& c) {
  const std::string& id = c.words[2];
  const std::string& state = c.words[3];
  // Refuses other spellings first, because the comparison below would treat a word such as "On" as
  // off.
  if (state != "on" && state != "off") fail_script("the animator is on or off");
  (void)s.object(id);
  const bool on = s.platform().animator.enabled_on_this_screen(id);
  if (on != (state == "on"))
    fail_script(std::string("found it ") + (on ? "switched on" : "not switched on") +
                " since the screen opened");
}

}  // namespace homerig
