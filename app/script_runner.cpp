/*
 * Runs a script from start to finish and turns the outcome into an exit status. The whole script
 * is read first, then settings and screens are loaded, and then the commands run in order on one
 * ScriptContext, up to the first ScriptFailure. Checking a script uses the same reader but builds
 * no Runner.
 */
#include "app/script_runner.h"

#include <fstream>
#include <iostream>

#include "app/screen_narrator.h"
#include "app/script_bodies.h"
#include "app/script_commands.h"
#include "app/script_context.h"
#include "app/script_reader.h"
#include "app/script_text.h"
#include "host/game_files.h"

namespace homerig {

namespace {

class Runner {
 public:
  explicit Runner(const ScriptOptions& options) : options_(options), context_(options) {}

  int run();

 private:
  void load_built_in_screens();
  void command(const ScriptLine& line);

  // Held by reference, so the options must outlive the Runner.
  const ScriptOptions& options_;
  ScriptContext context_;
  ScreenNarrator narrator_;
};

void Runner::command(const ScriptLine& line) {
  line.row->run(context_, line.command);
  // Runs after every command, so a failure it raises is reported against the line that has just
  // run.
  check_random_draws(context_);
}

void Runner::load_built_in_screens() {
  if (auto e = load_screens(context_.catalog(), context_.registry(), options_.screen_dirs, true)) {
    fail_script(*e);
  }
}

int Runner::run() {
  std::vector<std::string> errors;
  const std::vector<ScriptLine> lines = read_script(options_.script_path, errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) std::cerr << e << "\n";
    return 1;
  }
  // Failures here belong to no script line, so they are printed without a file and line number.
  try {
    GameSettings& settings = context_.platform().settings;
    if (auto e = apply_settings(settings, options_.config_path, options_.settings)) {
      fail_script(*e);
    }
    load_built_in_screens();
  } catch (const ScriptFailure& f) {
    std::cerr << f.what << "\n";
    return 1;
  }
  for (const ScriptLine& line : lines) {
    try {
      command(line);
    } catch (const ScriptFailure& f) {
      std::cerr << line.file << ":" << line.number << ": " << trim(line.text) << ": " << f.what
                << "\n";
      return 1;
    }
    if (options_.verbose) {
      std::cerr << line.number << ": " << trim(line.text) << "\n";
      // The result is tested because there may be no session at this point in the script.
      if (GameSession* session = context_.running()) narrator_.tell(session->runtime(), std::cerr);
    }
  }
  context_.end_session();
  // Counts the commands of included scripts, but not the include lines, which the reader replaces.
  std::cout << "script passed: " << lines.size() << " commands\n";
  return 0;
}

}  // namespace

int run_script(const ScriptOptions& options) {
  Runner runner(options);
  return runner.run();
}

int check_script(const std::string& path) {
  std::vector<std::string> errors;
  const std::vector<ScriptLine> lines = read_script(path, errors);
  for (const std::string& e : errors) std::cerr << e << "\n";
  if (!errors.empty()) return 1;
  std::cout << path << ": " << lines.size() << " commands, every one known\n";
  return 0;
}

}  // namespace homerig
