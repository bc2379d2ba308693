#pragma once
// Script mode: runs a .hrs script of commands against the game, headless or in a window.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "platform/sim_ads/ads_on_screen.h"

namespace homerig {

// What the window adds to a script run; absent when headless.
class ScriptDisplay {
 public:
  virtual ~ScriptDisplay() = default;
  // Draws the open screen after every frame and step.
  virtual void present(Runtime& runtime) = 0;
  // Writes a PNG of what the window shows; an error text on failure.
  virtual std::optional<std::string> screenshot(Runtime& runtime, const std::string& path) = 0;
  // The script's ad networks, whose ad on screen the window draws over the game; they outlive
  // the script run.
  virtual void show_ads(AdsOnScreen& ads) { (void)ads; }
};

struct ScriptOptions {
  std::string script_path;
  std::vector<std::string> screen_dirs;  // replaces the built-in screens when not empty
  std::string data_dir;                  // empty: a fresh temporary folder
  std::string config_path;
  std::vector<std::pair<std::string, std::string>> settings;
  ScriptDisplay* display = nullptr;
  bool verbose = false;
  // Window play only: the debug log's file, "-" for stderr, empty for default_log_path().
  std::string log_path;
  // The window's simulated ad networks: the share of loads that fail (0..1). Scripts answer
  // every load themselves and ignore it.
  double ad_load_failure_share = 0.0;
};

// Runs the script; 0 when every expect held, else 1 (the failure goes to stderr). Every line (and
// every line of the scripts it includes) is read and looked up before the first one runs: a line
// that cannot run stops the script before it starts, with every such line on stderr.
int run_script(const ScriptOptions& options);

// Reads the script as run_script() does and runs nothing: 0 when every line is a command with
// its arguments, else 1 with each line that is not on stderr.
int check_script(const std::string& path);

}  // namespace homerig
