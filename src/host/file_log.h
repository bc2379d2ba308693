#pragma once
// The debug log of a game played in the window, kept in a file so that the terminal the game was
// started from stays quiet (`homerig --log -` sends it back to stderr).

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace homerig {

// "<default_state_dir()>/homerig.log".
std::string default_log_path();

class FileLog final : public DebugLog {
 public:
  // A log of this many bytes or more is moved to "<path>.1" when the next game opens it, so the
  // file holds the last game or two and never grows without end.
  static constexpr std::uintmax_t kKeepBytes = 1 << 20;

  // Appends to `path`, making its folder; nullptr and `error` (naming the file) when it cannot.
  static std::unique_ptr<FileLog> open(const std::string& path, std::string& error);

  // Each line is flushed at once: a game that crashes keeps every line it wrote.
  void line(std::string_view text) override;

 private:
  explicit FileLog(std::ofstream out) : out_(std::move(out)) {}
  std::ofstream out_;
};

}  // namespace homerig
