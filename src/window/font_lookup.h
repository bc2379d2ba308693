#pragma once
// Where the game's font comes from: a file shipped with the game when there is one, else the
// system's fonts as fontconfig knows them (any distribution, any install folder).

#include <string>
#include <string_view>
#include <vector>

namespace homerig {

struct FontFile {
  std::string path;
  int index = 0;  // the face within a collection file (.ttc)
};

// Characters every font of the game must have: Latin, Đ, Cyrillic, the bitcoin sign and the
// narrow space between digit groups.
inline constexpr char32_t kGameFontNeeds[] = {U'A', U'\u0110', U'\u0411', U'\u20BF', U'\u202F'};

// Font files to try, best first: `shipped` when that file exists, then the system's fonts that
// cover every character of `needs`, in fontconfig's order of likeness to `family`. Empty when
// neither has one.
std::vector<FontFile> font_candidates(const std::string& shipped, std::string_view family,
                                      std::u32string_view needs);

}  // namespace homerig
