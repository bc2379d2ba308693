#pragma once
// The debug-log lines of request flows.

#include <string>
#include <string_view>

namespace homerig {

// The error line of a failed request: the flow's prefix directly followed by the error text.
std::string error_line(std::string_view prefix, std::string_view error);

// The line a flow leaves when a reply is not the number it expects; the flow ends there.
std::string unreadable_line(std::string_view path, std::string_view reply);

}  // namespace homerig
