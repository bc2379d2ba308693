#pragma once
// Reading a script before it runs: every line of it and of the scripts it includes, each looked
// up in the command table, so that a mistake on the last line stops the script before the first
// one plays.

#include <string>
#include <vector>

#include "app/script_commands.h"
#include "app/script_text.h"

namespace homerig {

// One command of the script, where it was written and the row that runs it.
struct ScriptLine {
  std::string file;
  int number = 0;
  std::string text;  // the line as written, for messages
  CommandLine command;
  const ScriptCommand* row = nullptr;
};

// The commands of the script at `path`, with each `include FILE` line replaced by the commands of
// FILE (relative to the folder of `path`, like every path of a script). Every line that cannot
// run (an unknown command, too few arguments, an include that cannot be read or that includes
// itself again) adds "FILE:LINE: LINE'S TEXT: why" to `errors`, and reading goes on.
std::vector<ScriptLine> read_script(const std::string& path, std::vector<std::string>& errors);

}  // namespace homerig
