/*
 * Counts UTF-8 characters in one pass, remembering where the cut would fall.
 */
#include "common/name_in_text.h"

namespace homerig {

std::string name_in_text(std::string_view name) {
  std::size_t characters = 0, keep = name.size();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    // The byte offset where the 20th character starts; a 21st makes the cut there, leaving 19.
    if (characters == kNameInTextCharacters - 1) keep = i;
    if (++characters > kNameInTextCharacters) return std::string(name.substr(0, keep)) + "…";
  }
  return std::string(name);
}

}  // namespace homerig
