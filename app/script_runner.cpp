#include "app/script_runner.h"

#include <fstream>
#include <iostream>

#include "app/screen_narrator.h"
#include "app/script_bodies.h"
#include "app/script_commands.h"
#include "app/script_context.h"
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
  void command(CommandLine& c);

  const ScriptOptions& options_;
  ScriptContext context_;
  ScreenNarrator narrator_;
};

void Runner::command(CommandLine& c) {
  const ScriptCommand* row = find_script_command(c.words);
  if (!row || !row->free_text) {
    c.drop_trailing_comment();
    row = find_script_command(c.words);
  }
  const std::string error = script_command_error(row, c.words);
  if (!error.empty()) fail_script(error);
  row->run(context_, c);
  check_random_draws(context_);
}

void Runner::load_built_in_screens() {
  if (auto e = load_screens(context_.catalog(), context_.registry(), options_.screen_dirs, true)) {
    fail_script(*e);
  }
}

int Runner::run() {
  std::ifstream in(options_.script_path);
  if (!in) {
    std::cerr << options_.script_path << ": cannot open the script\n";
    return 1;
  }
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
  std::string line;
  int number = 0;
  int commands = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CommandLine c;
    if (!parse_command_line(line, c)) continue;
    try {
      command(c);
      ++commands;
    } catch (const ScriptFailure& f) {
      std::cerr << options_.script_path << ":" << number << ": " << trim(line) << ": " << f.what
                << "\n";
      return 1;
    }
    if (options_.verbose) {
      std::cerr << number << ": " << trim(line) << "\n";
      if (GameSession* session = context_.running()) narrator_.tell(session->runtime(), std::cerr);
    }
  }
  context_.end_session();
  std::cout << "script passed: " << commands << " commands\n";
  return 0;
}

}  // namespace

int run_script(const ScriptOptions& options) {
  Runner runner(options);
  return runner.run();
}

}  // namespace homerig
