#pragma once
// Where the services write their log lines.

#include <functional>
#include <string_view>

namespace homerig {

// Takes one line without its line break; an empty sink means no log.
using LogSink = std::function<void(std::string_view line)>;

// Writes each line to stderr, whole lines only, from any thread.
LogSink stderr_log_sink();

}  // namespace homerig
