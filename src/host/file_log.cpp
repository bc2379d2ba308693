/*
 * Opens the log in steps that must keep their order: make the folder, move a large old log aside,
 * then open for appending, so that the move happens before the new stream holds the file.
 */
#include "host/file_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/profile.h"

namespace homerig {

std::string default_log_path() { return default_state_dir() + "/homerig.log"; }

std::unique_ptr<FileLog> FileLog::open(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      error = path + ": cannot create the folder of the debug log: " + ec.message();
      return nullptr;
    }
  }
  const auto size = fs::file_size(file, ec);
  // A missing file sets `ec` and skips the move. A failed move is ignored, and logging goes on in
  // the old file.
  if (!ec && size >= kKeepBytes) fs::rename(file, path + ".1", ec);
  std::ofstream out(path, std::ios::app);
  if (!out) {
    error = path + ": cannot open the debug log: " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<FileLog>(new FileLog(std::move(out)));
}

void FileLog::line(std::string_view text) {
  out_ << text << '\n';
  out_.flush();
}

}  // namespace homerig
