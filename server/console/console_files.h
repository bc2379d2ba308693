#pragma once
// The console's page and what it loads (HTML, CSS, JavaScript, images): the files of one folder,
// read into memory once at start. Only those files are served, by their plain names, so no path
// from a request ever reaches the file system.

#include <map>
#include <string>
#include <string_view>

namespace homerig {

struct ConsoleFile {
  std::string bytes;
  std::string content_type;
  std::string etag;  // a quoted digest of the bytes
};

class ConsoleFiles {
 public:
  ConsoleFiles() = default;
  // Reads the regular files directly in `dir` (no folders, no symbolic links, nothing past
  // 4 MB, names of letters, digits, '-', '_' and '.' only). `error` says why none could be read.
  static ConsoleFiles load(const std::string& dir, std::string& error);

  // nullptr for a name that is not one of the files.
  const ConsoleFile* find(std::string_view name) const;
  bool empty() const { return files_.empty(); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::map<std::string, ConsoleFile, std::less<>> files_;
};

// The folder the console's files are in when no setting names one: beside the executable in a
// build tree (console/), else where an install puts them (DATADIR/homerig-server/console).
std::string default_console_dir();

}  // namespace homerig
