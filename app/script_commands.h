#pragma once
// The commands of the script language, one table of rows. The runner looks each line up here,
// checks that it has the row's arguments and runs the row; `homerig --script-help` prints the
// table and a test checks that docs/scripts.md names every row. A new command is a new row.

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_text.h"

namespace homerig {

class ScriptContext;

// Runs one line taken by its row; fails by calling fail_script() (app/script_context.h).
using ScriptHandler = void (*)(ScriptContext& context, const CommandLine& line);

struct ScriptCommand {
  // The words that pick the row: the command, and for a family such as `expect` its sub-words
  // ("expect played"). A line takes the row with the most words that its own first words equal.
  std::string_view words;
  std::string_view synopsis;  // the arguments after `words`, as the help shows them
  // Words the line must have after `words`; a line with fewer fails before the handler runs.
  std::size_t min_args = 0;
  // The arguments run to the end of the line, so a " #" in them is text, not a comment.
  bool free_text = false;
  ScriptHandler run = nullptr;
  std::string_view help;  // one line

  std::size_t word_count() const;
};

// Every row, in the order the help lists them.
std::span<const ScriptCommand> script_commands();

// The row that takes a line of these words, or nullptr.
const ScriptCommand* find_script_command(const std::vector<std::string>& words);

// Why a line of these words fails: fewer arguments than `row` needs, or no row at all (`row`
// nullptr). Empty when the row may run.
std::string script_command_error(const ScriptCommand* row, const std::vector<std::string>& words);

// Synopsis and help of every row, one row a line.
void print_script_commands(std::ostream& out);

}  // namespace homerig
