// homerig: the game. Script mode runs headless (or in the window with --window); without a script
// the window opens when it is built in.

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/script_commands.h"
#include "app/script_runner.h"
#include "engine/screen_json_schema.h"
#include "engine/screen_loader.h"
#include "host/assets.h"
#include "host/game_files.h"
#include "host/game_registry.h"

#ifdef HOMERIG_HAVE_WINDOW
#include "app/window_mode.h"
#endif

// Binds the options to local variables, then tries the modes that only print or check, in a fixed
// order: --script-help, --script-check, --schemas, --check-screens. The first of these that was
// given decides the exit code and the later ones are not looked at. What remains is a run of the
// game, headless or in the window.
int main(int argc, char** argv) {
  CLI::App app{
      "homerig: an idle mining game.\n"
      "Without --script it opens the game window; with --script it plays a script of "
      "commands (--script-help lists them) headless (or in the window with --window)."};
  // CLI11 keeps references to these variables and writes them inside app.parse(), so they must
  // live until parsing is over. The values set here are the defaults of options left out; for the
  // strings, empty means the option was not given.
  std::string script;
  std::string script_check;
  std::string data_dir;
  std::string config;
  std::vector<std::string> screen_dirs;
  std::vector<std::string> set_settings;
  bool window = false;
  bool script_help = false;
  bool schemas = false;
  bool json_schema = false;
  bool check_screens = false;
  bool verbose = false;
  std::string log_path;
  double ad_load_failures = 0.0;
  app.add_option("--script", script, "run this .hrs script and exit 0 when every expect holds")
      ->check(CLI::ExistingFile);
  app.add_flag("--script-help", script_help, "list the commands a script may use and exit");
  app.add_option("--script-check", script_check,
                 "read this .hrs script and the scripts it includes, report every line that is "
                 "not a command with its arguments, and exit (0: none)")
      ->check(CLI::ExistingFile);
  app.add_flag("--window", window, "with --script: run the script in the real window");
  app.add_option(
      "--data-dir", data_dir,
      "profile folder (default: $XDG_DATA_HOME/homerig; scripts: a fresh temporary one)");
  app.add_option("--screens", screen_dirs,
                 "load the screens of this folder instead of the built-in ones");
  app.add_option("--config", config,
                 "JSON file of settings (window play default: $XDG_CONFIG_HOME/homerig/config.json "
                 "when it exists)")
      ->check(CLI::ExistingFile);
  app.add_option("--set", set_settings, "NAME=VALUE: set one setting (may repeat)");
  app.add_option("--log", log_path,
                 "window play: write the debug log to this file, or to the terminal with '-' "
                 "(default: $XDG_STATE_HOME/homerig/homerig.log)");
  app.add_flag("--schemas", schemas, "print every component's fields and operations and exit");
  app.add_flag("--json", json_schema,
               "with --schemas: print a JSON Schema of screen files instead, for editors");
  app.add_flag("--check-screens", check_screens,
               "check the screen files (--screens, else the built-in ones) and exit: every fault "
               "with its file and line, unknown style keys, bad colours and rects off the canvas "
               "too");
  app.add_option("--ad-load-failures", ad_load_failures,
                 "window: the share (0 to 1) of the simulated ad networks' loads that fail")
      ->check(CLI::Range(0.0, 1.0));
  app.add_flag(
      "--verbose", verbose,
      "with --script: echo each command as it runs and the texts of the screen it leaves shown");
  app.set_version_flag("--version", "homerig " HOMERIG_VERSION);
  try {
    // The checks attached to the options run here too, so a missing script file or a failure share
    // of 1.5 ends the program with 2 before any mode is tried.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version exit 0; every mistake on the command line is a usage error, 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (script_help) {
    homerig::print_script_commands(std::cout);
    return 0;
  }
  if (!script_check.empty()) return homerig::check_script(script_check);

  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string& s : set_settings) {
    // The split is at the first '=', so a value may hold more of them: "a=b=c" sets a to "b=c",
    // and "a=" sets it to the empty string. Names are only passed on here, not compared with the
    // known settings.
    const auto eq = s.find('=');
    if (eq == std::string::npos) {
      std::cerr << "--set " << s << ": expected NAME=VALUE\n";
      return 2;
    }
    settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
  }

  // Needed by the schema and screen checks below. It is not handed to the runs: ScriptContext
  // fills a registry of its own.
  homerig::Registry registry;
  homerig::register_game_components(registry);
  // Without this test a lone --json would fall through and start the game.
  if (json_schema && !schemas) {
    std::cerr << "--json goes with --schemas\n";
    return 2;
  }
  if (schemas) {
    std::cout << (json_schema ? homerig::screen_json_schema(registry) : registry.describe_all());
    return 0;
  }
  if (check_screens) {
    std::vector<std::string> problems;
    // Returns how many screens were read and adds the faults to `problems`. Faults go to stderr
    // with exit code 1, the count of a run without faults to stdout.
    const std::size_t screens = homerig::check_screen_files(
        screen_dirs.empty() ? std::vector{homerig::assets_dir() + "/screens"} : screen_dirs,
        registry, problems);
    for (const std::string& problem : problems) std::cerr << problem << "\n";
    if (!problems.empty()) {
      std::cerr << problems.size() << " problem(s) in " << screens << " screens\n";
      return 1;
    }
    std::cout << screens << " screens checked\n";
    return 0;
  }

  homerig::ScriptOptions options;
  options.script_path = script;
  options.screen_dirs = screen_dirs;
  options.data_dir = data_dir;
  options.config_path = config;
  options.settings = settings;
  options.verbose = verbose;
  options.log_path = log_path;
  options.ad_load_failure_share = ad_load_failures;
#ifdef HOMERIG_HAVE_WINDOW
  // A script given with --window takes this path as well, with its path in the options;
  // run_script() gets only scripts without --window.
  if (script.empty() || window) return homerig::run_window(options);
#else
  // Both cases need a window, so they end as a usage error, 2, like a mistake on the command line.
  if (script.empty() || window) {
    std::cerr << "homerig: this build has no window; run a script with --script FILE.hrs\n";
    return 2;
  }
#endif
  return homerig::run_script(options);
}
