/*
 * Joins the restore values by position; an empty value still keeps its place between separators.
 */
#include "wire/restore_codec.h"

namespace homerig {

std::string restore_reply_text(const std::array<std::string, kRestoreFields>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += '_';
    text += values[i];
  }
  return text;
}

}  // namespace homerig
