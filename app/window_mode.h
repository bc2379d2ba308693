#pragma once
// Window mode: the game in its real window, played by a person, or driven by a script with the
// frames drawn as they run.

#include "app/script_runner.h"

namespace homerig {

// Without a script: plays the game from the profile in options.data_dir (default_data_dir() when
// empty) until the window closes, then commits the store; 0 on a clean exit. With a script: runs
// it as run_script does, drawing every frame and step in the window and writing screenshots.
// Returns 3 when no window can be opened (no display).
int run_window(const ScriptOptions& options);

}  // namespace homerig
