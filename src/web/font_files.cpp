// The font of the browser game: the one shipped in the site's data (/assets/fonts/homerig.ttf);
// a page has no system fonts to look through.
#include <filesystem>

#include "window/font_lookup.h"

namespace homerig {

std::vector<FontFile> font_candidates(const std::string& shipped, std::string_view,
                                      std::u32string_view) {
  std::error_code ec;
  if (std::filesystem::exists(shipped, ec)) return {FontFile{shipped, 0}};
  return {};
}

}  // namespace homerig
