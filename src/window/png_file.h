#pragma once
// PNG files of pixels, for screenshots.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace homerig {

// Writes `rgba` (width * height pixels, 4 bytes each, rows top to bottom) as a PNG file; an error
// text on failure.
std::optional<std::string> write_png(const std::string& path, int width, int height,
                                     const std::vector<std::uint8_t>& rgba);

}  // namespace homerig
