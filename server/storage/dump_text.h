#pragma once
// A text value in a dump line (StorageTx::dump), written alike by every backend.

#include <string>
#include <string_view>

namespace homerig {

// Appends `bytes` quoted, with control bytes, DEL, the quote and the backslash as \xHH: a line
// holds one row, and a value cannot end early.
void append_dump_text(std::string& out, std::string_view bytes);

}  // namespace homerig
