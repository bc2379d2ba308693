/*
 * Turns a script file into a flat list of commands, each tied to its table row. Reader goes
 * through the file line by line and calls itself for an include, so the included commands land in
 * the same list at that point. Mistakes are collected in a shared error list instead of stopping
 * the reading.
 */
#include "app/script_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace homerig {

namespace {

// Includes deeper than this are a loop that names itself through other files.
constexpr std::size_t kMaxIncludeDepth = 16;

class Reader {
 public:
  Reader(std::string base, std::vector<std::string>& errors)
      : base_(std::move(base)), errors_(errors) {}

  // Appends the commands of `path` to `out`; `from` names the including line, empty for the top.
  void read(const std::string& path, const std::string& from, std::vector<ScriptLine>& out);

 private:
  std::string base_;
  std::vector<std::string>& errors_;
  std::vector<std::string> open_;  // the files being read, outermost first
};

void Reader::read(const std::string& path, const std::string& from, std::vector<ScriptLine>& out) {
  std::ifstream in(path);
  if (!in) {
    errors_.push_back(from + path + ": cannot open the script");
    return;
  }
  // The canonical form makes two spellings of one path compare equal. Since `open_` holds only
  // files still being read, including a file twice in a row is allowed; only nesting it inside
  // itself is refused.
  const std::string canonical = std::filesystem::weakly_canonical(path).string();
  if (std::find(open_.begin(), open_.end(), canonical) != open_.end() ||
      open_.size() >= kMaxIncludeDepth) {
    errors_.push_back(from + path + " includes itself again");
    return;
  }
  open_.push_back(canonical);
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ScriptLine line{path, number, text, {}, nullptr};
    if (!parse_command_line(text, line.command)) continue;
    CommandLine& c = line.command;
    const std::string here = path + ":" + std::to_string(number) + ": " + trim(text) + ": ";
    const ScriptCommand* row = find_script_command(c.words);
    // Free-text commands keep their "#" words. For the rest, the row is looked up again because
    // dropping the comment changes the words.
    if (!row || !row->free_text) {
      c.drop_trailing_comment();
      row = find_script_command(c.words);
    }
    const std::string error = script_command_error(row, c.words);
    if (!error.empty()) {
      errors_.push_back(here + error);
      continue;
    }
    // The path is joined to the top script's folder, not to that of the including file.
    if (row->words == "include") {
      read((std::filesystem::path(base_) / c.after(0)).string(), here, out);
      continue;
    }
    line.row = row;
    out.push_back(std::move(line));
  }
  open_.pop_back();
}

}  // namespace

std::vector<ScriptLine> read_script(const std::string& path, std::vector<std::string>& errors) {
  std::vector<ScriptLine> lines;
  Reader(std::filesystem::path(path).parent_path().string(), errors).read(path, "", lines);
  return lines;
}

}  // namespace homerig
