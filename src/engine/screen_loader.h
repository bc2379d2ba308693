#pragma once
// Screen files: JSON parsed into ScreenDefs and checked against the component registry once. The
// file format stays in the loader: what it keeps holds typed values only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/schema.h"
#include "engine/screen_def.h"

namespace homerig {

// Every known screen by index. A later load of the same index replaces the earlier screen.
class ScreenCatalog {
 public:
  // Loads one file holding a screen object or {"screens": [...]}. On any fault nothing of the file
  // is kept and the message names the file, the screen and the field.
  std::optional<std::string> load_file(const std::string& path, const Registry& registry);
  // Loads every *.json of a folder, in name order.
  std::optional<std::string> load_dir(const std::string& dir, const Registry& registry);
  // The same checks on a text already in memory; `origin` names it in messages.
  std::optional<std::string> load_text(const std::string& text, const std::string& origin,
                                       const Registry& registry);

  std::shared_ptr<const ScreenDef> find(int index) const;
  std::size_t size() const { return screens_.size(); }
  const std::map<int, std::shared_ptr<const ScreenDef>>& all() const { return screens_; }

 private:
  std::map<int, std::shared_ptr<const ScreenDef>> screens_;
};

// A modder's check of screen files: the checks of loading them, going on past every fault, with
// each fault added to `problems` as "FILE:LINE: ..." (the line of the value at fault), and with
// what loading lets through on purpose: style entries the drawer ignores (unknown keys, bad
// colours and values) and rects that reach past the canvas. Keeps nothing. `paths` are files
// or folders (every *.json of a folder, in name order); returns how many screens were read.
std::size_t check_screen_files(const std::vector<std::string>& paths, const Registry& registry,
                               std::vector<std::string>& problems);
// The same for one text; `origin` names it in messages.
std::size_t check_screen_text(const std::string& text, const std::string& origin,
                              const Registry& registry, std::vector<std::string>& problems);

}  // namespace homerig
