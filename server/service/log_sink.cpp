/*
 * Formats log lines and writes them to stderr or to a file opened for appending. A line is stamped
 * and built in memory first, then written and flushed under the mutex that also guards a change of
 * destination, so it goes whole to either the old file or the new one. Two helpers prepare values
 * for a message: one escapes awkward characters, the other replaces them.
 */
#include "service/log_sink.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace homerig {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      // A newline becomes the four characters \x0a, which fit the buffer with their terminator.
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string printable(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c > 32 && c < 127 && c != '"') ? c : '?';
  return out;
}

std::shared_ptr<LogFile> LogFile::open(const std::string& path, std::string& error) {
  // Starting on stderr gives reopen() and the destructor a valid file_ that they know not to
  // close, even if opening the path fails.
  std::shared_ptr<LogFile> log(new LogFile(stderr));
  if (auto e = log->reopen(path)) {
    error = *e;
    return nullptr;
  }
  return log;
}

LogFile::~LogFile() {
  if (file_ != stderr) std::fclose(file_);
}

std::optional<std::string> LogFile::reopen(const std::string& path) {
  std::FILE* file = stderr;
  if (!path.empty()) {
    file = std::fopen(path.c_str(), "a");
    if (file == nullptr) return "cannot open the log file " + path;
  }
  // The new file is already open here, so a failed open has left the old destination in use, and
  // the lock covers just the swap.
  std::lock_guard lock(mutex_);
  if (file_ != stderr) std::fclose(file_);
  file_ = file;
  return std::nullopt;
}

void LogFile::write(LogLevel level, std::string_view message) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  const std::size_t n = std::strftime(stamp, sizeof stamp, "time=%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ level=", static_cast<int>(millis));
  // One write per line: lines of several threads never interleave, even on an unbuffered stderr.
  std::string line = stamp;
  line += level_name(level);
  line += ' ';
  line += message;
  line += '\n';
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

LogSink LogFile::sink() {
  // The sink keeps the log alive: sessions may log after the code that made it has returned.
  return [self = shared_from_this()](LogLevel level, std::string_view message) {
    self->write(level, message);
  };
}

}  // namespace homerig
