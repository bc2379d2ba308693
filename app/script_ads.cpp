/*
 * Plays the part of the two ad networks for a script, and checks the calls the game made to them.
 * The ad commands choose an answer by its verb and pass it to a scripted network; a reason handed
 * back fails the script. expect ad reads the record of calls instead and marks the call it accepts
 * as checked, so repeated expects move on through the record. The handlers index the words
 * directly and count on the command table to have checked how many there are.
 */
#include "app/script_ads.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/sim_ads/scripted_ads.h"

namespace homerig {

namespace {

// The rows take free text (a failure's message), so a trailing comment reaches the handler: the
// answers without text drop it themselves and take no more words.
void no_more_words(const CommandLine& c, std::size_t count) {
  // The comment is dropped from a copy, as c is const. With count 4, `ad second video loaded #
  // first try` is left with four words and passes.
  CommandLine plain = c;
  plain.drop_trailing_comment();
  if (plain.words.size() > count)
    fail_script("\"" + c.words[count - 1] + "\" takes nothing after it");
}

// An empty optional means the network took the answer; otherwise it holds the reason.
void answered(const std::optional<std::string>& refused) {
  if (refused) fail_script(*refused);
}

// Writes a call for failure messages, with an empty value as "" so that it can be seen.
std::string shown(const AdCallRecord::Call& call) {
  std::string out = call.kind;
  for (const std::string& v : call.values) out += " " + (v.empty() ? std::string("\"\"") : v);
  return out;
}

}  // namespace

void ad_first_interstitial(ScriptContext& s, const CommandLine& c) {
  ScriptedFirstNetwork& first = s.platform().ads.scripted_first();
  // The row has three words of its own and asks for one more, so words[3] exists.
  const std::string& verb = c.words[3];
  if (verb == "loaded") {
    no_more_words(c, 4);
    answered(first.answer_interstitial_load(true));
  } else if (verb == "fail") {
    answered(first.answer_interstitial_load(false, c.after(3)));
  } else if (verb == "close") {
    no_more_words(c, 4);
    answered(first.close_interstitial());
  } else {
    fail_script("an interstitial is loaded, fail TEXT or close, not \"" + verb + "\"");
  }
}

void ad_first_rewarded(ScriptContext& s, const CommandLine& c) {
  ScriptedFirstNetwork& first = s.platform().ads.scripted_first();
  const std::string& verb = c.words[3];
  if (verb == "loaded") {
    no_more_words(c, 4);
    answered(first.answer_rewarded_load(true));
  } else if (verb == "fail") {
    // The message is the rest of the line after `fail`, so it may be several words long and hold a
    // #.
    answered(first.answer_rewarded_load(false, c.after(3)));
  } else if (verb == "complete") {
    no_more_words(c, 4);
    answered(first.complete_rewarded());
  } else if (verb == "close") {
    no_more_words(c, 4);
    answered(first.close_rewarded());
  } else {
    fail_script("a rewarded video is loaded, fail TEXT, complete or close, not \"" + verb + "\"");
  }
}

void ad_second(ScriptContext& s, const CommandLine& c) {
  ScriptedSecondNetwork& second = s.platform().ads.scripted_second();
  const std::string& placement = c.words[2];
  const std::string& verb = c.words[3];
  // Handled before no_more_words because the message may have any length. KIND is a single word:
  // `ad second video fail busy try later` gives the kind busy and the message `try later`.
  if (verb == "fail") {
    if (c.words.size() < 5) fail_script("fail needs KIND and MESSAGE");
    answered(second.answer_load(placement, false, AdError{c.words[4], c.after(4)}));
    return;
  }
  no_more_words(c, 4);
  if (verb == "loaded")
    answered(second.answer_load(placement, true));
  else if (verb == "complete")
    answered(second.end_show(placement, ShowCompletion::Completed));
  else if (verb == "skip")
    answered(second.end_show(placement, ShowCompletion::Skipped));
  else if (verb == "unknown")
    answered(second.end_show(placement, ShowCompletion::Unknown));
  else
    fail_script("a placement is loaded, fail KIND MESSAGE, complete, skip or unknown, not \"" +
                verb + "\"");
}

// expect ad NETWORK CALL [KIND] VALUES|none. Three ways to hold:
//   init, load of the first network: the oldest unchecked call of that kind has these values;
//   load and show of the second: there is an unchecked call of that placement;
//   show of the first: there is an unchecked call of that kind.
void expect_ad(ScriptContext& s, const CommandLine& c) {
  // Leaves out `expect ad`. The row asks for three more words, so w[0] to w[2] can be read below.
  std::vector<std::string> w(c.words.begin() + 2, c.words.end());
  for (std::string& word : w) word = unquote(word);
  const std::string& network = w[0];
  const std::string& call = w[1];
  std::string kind = network + " " + call;
  std::size_t values_at = 2;
  enum class Match { OldestHasValues, OfPlacement, Exists } match = Match::OldestHasValues;
  if (network == "first" && (call == "load" || call == "show")) {
    if (w[2] != "interstitial" && w[2] != "rewarded")
      fail_script("the first network's " + call + " is of an interstitial or rewarded");
    // Builds the kind as the record spells it: `expect ad first load rewarded a b` looks for
    // "first load rewarded" and keeps a and b as the values.
    kind += " " + w[2];
    values_at = 3;
    if (call == "show") match = Match::Exists;
  } else if (network == "second" && (call == "load" || call == "show")) {
    match = Match::OfPlacement;
  } else if (call != "init" || (network != "first" && network != "second")) {
    fail_script("expect ad first|second init|load|show ..., not \"" + network + " " + call + "\"");
  }
  const std::vector<std::string> values(w.begin() + static_cast<std::ptrdiff_t>(values_at),
                                        w.end());
  AdCallRecord& record = s.platform().ads.record();
  // Looked for at the end, so that for the second network it may follow a placement: `second show
  // video none` speaks of that placement, `second show none` of every one.
  const bool none = !values.empty() && values.back() == "none";

  if (match == Match::OfPlacement) {
    if (values.empty()) fail_script("expect ad " + kind + " needs PLACEMENT");
    const bool any_placement = values.size() == 1 && none;
    AdCallRecord::Call* found =
        any_placement ? record.oldest_unchecked(kind) : record.oldest_unchecked(kind, values[0]);
    if (none) {
      if (found) fail_script("found " + shown(*found));
      return;
    }
    if (!found) fail_script("no unchecked " + kind + " " + values[0]);
    // A checked call is passed over by later expects, so two equal calls need two expects. An
    // expect with none marks nothing.
    found->checked = true;
    return;
  }
  AdCallRecord::Call* oldest = record.oldest_unchecked(kind);
  if (none) {
    if (oldest) fail_script("found " + shown(*oldest));
    return;
  }
  if (!oldest) fail_script("no unchecked " + kind);
  // A show of the first network has to exist only; its values are not compared.
  if (match == Match::OldestHasValues && oldest->values != values)
    fail_script("the oldest unchecked is " + shown(*oldest));
  oldest->checked = true;
}

}  // namespace homerig
