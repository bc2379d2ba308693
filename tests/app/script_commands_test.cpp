// The command table of the script language: every row is documented and takes its own lines, and
// a failing line prints the message scripts and their readers rely on.

#include "app/script_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"

namespace homerig {
namespace {

// Reading with >> breaks at runs of white space, so "store set" gives two words and a blank text
// gives an empty list, never an empty word.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The check runs one way: a table row without a documented line fails, while a documented command
// that has no row goes unnoticed.
TEST(ScriptCommands, DocsListEveryRow) {
  // HOMERIG_SOURCE_DIR has to be a string literal, since it is joined to the literal after it. The
  // page is read from the source tree when the test runs, so that tree must still be in place.
  std::ifstream in(HOMERIG_SOURCE_DIR "/docs/scripts.md");
  ASSERT_TRUE(in) << "cannot read docs/scripts.md";
  // The command tables' rows: lines that open a table cell with a command in backquotes.
  std::string table;
  // rfind from position 0 can match only at the start of a line, which makes it a prefix test: a
  // command named in running text does not count as listed. The newline put back keeps a match
  // from spanning two rows.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("| `", 0) == 0) table += line + "\n";
  for (const ScriptCommand& row : script_commands()) {
    // Only the front backquote is part of the opening. A space or the closing backquote must
    // follow it, so a row "ad" is not taken as listed because of a longer word such as `add`.
    const std::string opening = "`" + std::string(row.words);
    const bool listed = table.find(opening + " ") != std::string::npos ||
                        table.find(opening + "`") != std::string::npos;
    // EXPECT lets the loop go on, so one run names each row the page lacks.
    EXPECT_TRUE(listed) << "docs/scripts.md lists no `" << row.words << "` in its command table";
  }
}

TEST(ScriptCommands, EveryRowTakesItsOwnLines) {
  // The row must be taken by reference: its address is compared below, and a copy would have
  // another one.
  for (const ScriptCommand& row : script_commands()) {
    SCOPED_TRACE(std::string(row.words));
    EXPECT_NE(row.run, nullptr);
    EXPECT_FALSE(row.help.empty());
    std::vector<std::string> words = split(row.words);
    // An assertion that stops the test, because the steps below add to and take from these words
    // and would mean nothing if the row counted its own words differently.
    ASSERT_EQ(words.size(), row.word_count());
    // Filled up to the fewest arguments the row takes: a row of two words with min_args 3 becomes
    // five words, the last three "1". The filler need not make sense to the command, as run is not
    // called here; the line has to pass on its shape alone.
    words.resize(words.size() + row.min_args, "1");
    // A second row of the same words would never be found.
    EXPECT_EQ(find_script_command(words), &row);
    EXPECT_EQ(script_command_error(&row, words), "");
    // One word fewer must be refused. A row that needs no arguments is left out, as the word
    // removed would then be part of the command itself.
    if (row.min_args > 0) {
      words.pop_back();
      EXPECT_NE(script_command_error(&row, words), "");
    }
  }
}

// Runs `script` from a file of its own; what the run printed, after the file's path when it
// failed.
struct Played {
  // What run_script or check_script returned: the tests expect 0 for a pass and 1 for a failure.
  int status = 0;
  std::string out;
  // play() cuts the script's own path from the front; ScriptFiles::run keeps it, since there the
  // path tells which file a message is about.
  std::string err;
};

Played play(const std::string& script) {
  // mkdtemp replaces the X's in place, so the name has to be a writable string that still holds
  // the real folder name afterwards.
  std::string dir = (std::filesystem::temp_directory_path() / "homerig-commands-XXXXXX").string();
  // ASSERT cannot be used here: it returns without a value, which only a void function allows.
  EXPECT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/case.hrs";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before run_script opens it.
  std::ofstream(path) << script;
  std::ostringstream out, err;
  // Both streams are global to the process. The old buffers must be put back before out and err
  // are destroyed, or std::cout and std::cerr would be left pointing at dead buffers.
  std::streambuf* cout_was = std::cout.rdbuf(out.rdbuf());
  std::streambuf* cerr_was = std::cerr.rdbuf(err.rdbuf());
  ScriptOptions options;
  options.script_path = path;
  const int status = run_script(options);
  std::cout.rdbuf(cout_was);
  std::cerr.rdbuf(cerr_was);
  std::filesystem::remove_all(dir);
  std::string e = err.str();
  // The folder's name differs from run to run, so the path and its colon are removed and the
  // expected texts can begin with the line number. A message that starts with anything else is
  // kept whole.
  if (e.rfind(path + ":", 0) == 0) e.erase(0, path.size() + 1);
  return {status, out.str(), e};
}

TEST(ScriptCommands, FailingLinesSayWhy) {
  struct Case {
    const char* script;
    const char* printed;  // LINE: COMMAND: message
  };
  const Case cases[] = {
      {"bogus", "1: bogus: unknown command"},
      {"store get a", "1: store get a: unknown command"},
      {"store", "1: store: unknown command"},
      // The count takes in the sub-word.
      {"store set a int", "1: store set a int: needs 4 argument(s)"},
      {"expect store a int", "1: expect store a int: needs 4 argument(s)"},
      {"expect", "1: expect: needs 1 argument(s)"},
      {"expect # a comment", "1: expect # a comment: needs 1 argument(s)"},
      {"expect nothing", "1: expect nothing: unknown expectation \"nothing\""},
      {"expect text", "1: expect text: needs 2 argument(s)"},
      {"expect sent /x", "1: expect sent /x: needs 3 argument(s)"},
      {"expect played a", "1: expect played a: needs 3 argument(s)"},
      {"frames 1", "1: frames 1: needs 2 argument(s)"},
      {"setting a", "1: setting a: needs 2 argument(s)"},
      {"tap", "1: tap: needs 1 argument(s)"},
      {"reply", "1: reply: needs 1 argument(s)"},
      // Free text keeps a " #"; other commands end at it.
      {"store set a int 7 # c",
       "1: store set a int 7 # c: VALUE must be a 32-bit integer, not "
       "\"7 # c\""},
      {"expect text # x",
       "1: expect text # x: no object \"#\" on the open screen (no screen is open)"},
      {"expect played a # none", "1: expect played a # none: needs 3 argument(s)"},
      {"expect log #tag", "1: expect log #tag: the log has no such line; it holds: nothing"},
      {"clock 2024-01-01 # 10:00:00",
       "1: clock 2024-01-01 # 10:00:00: clock needs YYYY-MM-DD HH:MM:SS"},
      // The handlers' own checks.
      {"locale fr", "1: locale fr: locale must be dot or comma"},
      {"seed 99999999999",
       "1: seed 99999999999: seed must be a 32-bit integer, not \"99999999999\""},
      {"frames 1 -1", "1: frames 1 -1: N and DT must not be negative"},
      {"settle 0", "1: settle 0: SECONDS must be more than 0"},
      {"setting nope 1", "1: setting nope 1: unknown setting \"nope\""},
      {"open 999", "1: open 999: no screen with index 999"},
      {"expect sent /x %zz", "1: expect sent /x %zz: BODY is not a form body"},
      {"seed 1\n\n  # a note\n  expect screen 3 \n", "4: expect screen 3: found screen -1"},
      // The ad networks answer only what was asked of them.
      {"ad first interstitial loaded",
       "1: ad first interstitial loaded: no interstitial has been created"},
      {"ad first interstitial loaded now",
       "1: ad first interstitial loaded now: \"loaded\" takes nothing after it"},
      {"ad first rewarded fail no fill",
       "1: ad first rewarded fail no fill: the rewarded video has no unanswered load"},
      {"ad first rewarded complete",
       "1: ad first rewarded complete: no rewarded video is on screen"},
      {"ad first rewarded watch",
       "1: ad first rewarded watch: a rewarded video is loaded, fail TEXT, complete or close, "
       "not \"watch\""},
      {"ad second video skip",
       "1: ad second video skip: placement \"video\" has no show on screen"},
      {"ad second video fail", "1: ad second video fail: fail needs KIND and MESSAGE"},
      {"ad second", "1: ad second: needs 3 argument(s)"},
      {"expect ad first load rewarded unit-r",
       "1: expect ad first load rewarded unit-r: no unchecked first load rewarded"},
      {"expect ad first load video x",
       "1: expect ad first load video x: the first network's load is of an interstitial or "
       "rewarded"},
      {"expect ad second show video",
       "1: expect ad second show video: no unchecked second show video"},
      {"expect sound music theme",
       "1: expect sound music theme: no unchecked clip played on music"},
      {"expect opened http://studio",
       "1: expect opened http://studio: no unchecked address opened"},
      {"expect animator logo on",
       "1: expect animator logo on: no object \"logo\" on the open screen (no screen is open)"},
  };
  // Each script gets a run of its own, so a case can rely on no screen being open and nothing
  // being recorded yet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Played p = play(c.script);
    EXPECT_EQ(p.status, 1);
    // The whole error output is compared, so a second message or a missing newline fails too.
    EXPECT_EQ(p.err, std::string(c.printed) + "\n");
    // A failed run must not print the "script passed" summary.
    EXPECT_EQ(p.out, "");
  }
}

// On the built-in flying game (50) and memory grid (52).
TEST(ScriptCommands, BodyAndRandomLinesSayWhy) {
  struct Case {
    const char* script;
    const char* printed;
  };
  // The last number of an expect body line is either a single value or the top of a range. The
  // figure starts at x -1.5, so -1.48 fails for being 0.02 off; "y 0.02 1" is a range, and the
  // figure's 0 lies below it.
  const Case cases[] = {
      {"contact a", "1: contact a: needs 2 argument(s)"},
      {"expect copies a", "1: expect copies a: needs 3 argument(s)"},
      {"expect body a x", "1: expect body a x: needs 4 argument(s)"},
      {"random x", "1: random x: V must be a number, not \"x\""},
      {"open 50\ncontact figure pipes",
       "2: contact figure pipes: no live body \"pipes\" on the open screen"},
      {"open 50\ncontact score figure", "2: contact score figure: \"score\" is not a live body"},
      {"open 50\nexpect body score x 0", "2: expect body score x 0: \"score\" is not a live body"},
      {"open 50\nexpect body pipes x 0",
       "2: expect body pipes x 0: no object \"pipes\" on the open screen (screen 50)"},
      {"open 50\nexpect body figure z 0",
       "2: expect body figure z 0: the quantity must be x, y, vx, vy or angle, not \"z\""},
      {"open 50\nexpect body figure x -1.48", "2: expect body figure x -1.48: found -1.5"},
      {"open 50\nexpect body figure y 0.02 1", "2: expect body figure y 0.02 1: found 0"},
      {"open 50\nexpect body figure y 0 1 2",
       "2: expect body figure y 0 1 2: needs VALUE or LOW HIGH after y"},
      {"open 50\nexpect copies figure 1",
       "2: expect copies figure 1: no template \"figure\" on the open screen"},
      {"open 50\nexpect copies pipes 2", "2: expect copies pipes 2: found 1 live copies"},
      // A scripted value outside the draw's range fails the command whose step drew it.
      {"random 7\nopen 50", "2: open 50: random value 7 is not from -4.83 to -2.83"},
      {"open 52\nrandom 2.5\ntap play",
       "3: tap play: random value 2.5 is not a whole number from 1 to 5"},
      {"open 52\nrandom 6\ntap play",
       "3: tap play: random value 6 is not a whole number from 1 to 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Played p = play(c.script);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err, std::string(c.printed) + "\n");
  }
  // The two random values are used up in order, one for each pair of pipes. The first puts pipes#1
  // at -3 and its gap 3.83 higher, at 0.83; the second, the lowest value the draw accepts, puts
  // pipes#2 at -4.83. Four flaps with 30 frames of a sixtieth of a second after each make about
  // two seconds, by the end of which the second pair must have appeared.
  const Played p = play(
      "random -3 -4.83\nopen 50\nexpect copies pipes 1\nexpect body pipes#1 y -3\n"
      "expect body pipe_gap#1 y 0.83\ncontact figure pipe_gap#1\nexpect text score Score: 1\n"
      // Flapped twice a second: the figure keeps off the ground, which would end the game.
      "tap flap\nframes 30 0.0166667\ntap flap\nframes 30 0.0166667\n"
      "tap flap\nframes 30 0.0166667\ntap flap\nframes 30 0.0166667\n"
      "expect copies pipes 2\nexpect body pipes#2 y -4.83\nexpect body figure y 2 3.7\n");
  // Compared before the status so that a failure shows the message naming the line that went
  // wrong.
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.status, 0);
}

TEST(ScriptCommands, TrailingCommentsAndTextsPass) {
  const Played p = play(
      "clock 2024-01-01 10:00:00 # noon is later\n"
      "locale comma # day-first\n"
      "settle 1 # nothing waits\n"
      "expect played a none # nothing played\n"
      "expect sent /x none\n"
      "store set k text a # b\n"
      "expect store k text a # b\n"
      "restart # from disk\n"
      "reply /x\n");
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.status, 0);
  // Nine lines, nine commands: expectations count like any other command, and so does a reply
  // given only its path.
  EXPECT_EQ(p.out, "script passed: 9 commands\n");
}

TEST(ScriptCommands, TheShellAndAdCommandsTakeTrailingComments) {
  // The comment after "none" has to be dropped before the expectation is read, or it would count
  // as further arguments.
  const Played p = play(
      "log clear # from here on\n"
      "expect sound music none # silence\n"
      "expect opened none # no browser\n"
      "expect ad first init none # nothing started\n"
      "expect ad second load video none # nor loaded\n");
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.out, "script passed: 5 commands\n");
}

// Scripts of several files in a folder of their own: every line is read, includes too, before
// the first one runs.
class ScriptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() / "homerig-reader-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writing a name again replaces the old file. The full path is returned because messages and the
  // --script-check summary print it.
  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // Runs `path` as --script (or only reads it, as --script-check); the status and what it
  // printed.
  Played run(const std::string& path, bool check_only = false) {
    std::ostringstream out, err;
    std::streambuf* cout_was = std::cout.rdbuf(out.rdbuf());
    std::streambuf* cerr_was = std::cerr.rdbuf(err.rdbuf());
    // Only run_script uses the options; check_script is given the path alone.
    ScriptOptions options;
    options.script_path = path;
    const int status = check_only ? check_script(path) : run_script(options);
    std::cout.rdbuf(cout_was);
    std::cerr.rdbuf(cerr_was);
    return {status, out.str(), err.str()};
  }
  std::string dir;
};

TEST_F(ScriptFiles, AMistakeOnTheLastLineStopsTheScriptBeforeItsFirstLineRuns) {
  // Serves as the trace of a run: the script's first line makes this its data folder, so the
  // folder must not exist if no line was carried out.
  const std::string profile = dir + "/profile";
  const std::string path = write("late.hrs", "data-dir " + profile +
                                                 "\nopen 0\nstore set a int 1\nbogus\n"
                                                 "store set a int\n");
  for (bool check_only : {false, true}) {
    SCOPED_TRACE(check_only ? "--script-check" : "--script");
    const Played p = run(path, check_only);
    EXPECT_EQ(p.status, 1);
    // Both bad lines are reported, in order, so reading goes on after the first mistake.
    EXPECT_EQ(p.err, path + ":4: bogus: unknown command\n" + path +
                         ":5: store set a int: needs 4 argument(s)\n");
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(std::filesystem::exists(profile)) << "a line ran";
  }
}

TEST_F(ScriptFiles, AnIncludedSetUpRunsInPlaceOfItsLine) {
  // The include names a bare file, which is found in the scripts' folder and not in the process's
  // working directory.
  write("setup.hrs", "# shared\nstore set greeting text hi\ninclude more.hrs\n");
  write("more.hrs", "store set count int 2\n");
  const std::string path = write(
      "main.hrs", "include setup.hrs\nexpect store greeting text hi\nexpect store count int 2\n");
  const Played p = run(path);
  EXPECT_EQ(p.status, 0) << p.err;
  // Two store commands from the included files and two expectations make 4; the include lines are
  // not counted.
  EXPECT_EQ(p.out, "script passed: 4 commands\n");
  const Played checked = run(path, true);
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out, path + ": 4 commands, every one known\n");
}

TEST_F(ScriptFiles, IncludesThatCannotBeReadAreNamedWithTheLineThatIncludesThem) {
  const std::string loop_a = write("a.hrs", "include b.hrs\n");
  const std::string loop_b = write("b.hrs", "seed 1\ninclude a.hrs\n");
  const std::string broken = write("broken.hrs", "seed 1\nfrmes 2 0.1\n");
  struct Case {
    const char* script;
    // A std::string, unlike in the other tables, because the expected texts contain this test's
    // temporary folder.
    std::string printed;
  } cases[] = {
      {"include nowhere.hrs",
       "1: include nowhere.hrs: " + dir + "/nowhere.hrs: cannot open the script\n"},
      {"include a.hrs", loop_b + ":2: include a.hrs: " + loop_a + " includes itself again\n"},
      {"seed 1\ninclude broken.hrs", broken + ":2: frmes 2 0.1: unknown command\n"},
      {"include", "1: include: needs 1 argument(s)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string path = write("main.hrs", c.script);
    const Played p = run(path);
    EXPECT_EQ(p.status, 1);
    std::string err = p.err;
    // Only a message about main.hrs loses its path. One about an included file begins with that
    // file's path, which is part of what is being checked.
    if (err.rfind(path + ":", 0) == 0) err.erase(0, path.size() + 1);
    EXPECT_EQ(err, c.printed);
  }
}

}  // namespace
}  // namespace homerig
