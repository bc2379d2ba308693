/*
 * Checks that the buffer matches the stated size before writing it, and reports success as
 * nullopt.
 */
#include "window/png_file.h"

#include <stb_image_write.h>

#include "wire/index.h"

namespace homerig {

std::optional<std::string> write_png(const std::string& path, int width, int height,
                                     const std::vector<std::uint8_t>& rgba) {
  // A 2 x 3 picture must bring exactly 2 * 3 * 4 = 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != index_of(width) * index_of(height) * 4)
    return "screenshot: no pixels to write";
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    return "screenshot: cannot write " + path;
  return std::nullopt;
}

}  // namespace homerig
