#pragma once
// Where the server writes its log: one line per event, each "time=<UTC, ISO 8601, milliseconds>
// level=<info|warning|error> <message>", the message itself a list of key=value pairs.

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace homerig {

enum class LogLevel { Info, Warning, Error };

std::string_view level_name(LogLevel level);

// Takes one message without its line break; an empty sink means no log.
using LogSink = std::function<void(LogLevel level, std::string_view message)>;

// A value for a message, in double quotes, with quotes, backslashes and control characters
// escaped, so that a line stays one line whatever the text.
std::string quoted(std::string_view text);
// A value for a message without quotes: at most `limit` characters of the text, each that is not
// a plain printable one (blanks and '"' included) as '?'. For texts from the network.
std::string printable(std::string_view text, std::size_t limit = 96);

// The log's destination: stderr, or a file opened for appending that reopen() opens again by its
// name (after logrotate has moved it away). Thread-safe; whole lines only.
class LogFile : public std::enable_shared_from_this<LogFile> {
 public:
  // path empty: stderr. nullptr with `error` set when the file cannot be opened.
  static std::shared_ptr<LogFile> open(const std::string& path, std::string& error);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens `path` (empty: stderr) and writes there from now on; on failure the old destination
  // stays and the error text is returned.
  std::optional<std::string> reopen(const std::string& path);

  void write(LogLevel level, std::string_view message);
  // A sink that writes here and keeps this alive.
  LogSink sink();

 private:
  explicit LogFile(std::FILE* file) : file_(file) {}

  std::mutex mutex_;
  std::FILE* file_;  // stderr or a file of our own
};

}  // namespace homerig
