#pragma once
// How the player reads a text the game wrote: in the words of their language (the English
// catalogue for English), with a bare amount's unit, and with amounts grouped or short. The
// game's objects keep the texts as written; only the drawing reads them so.

#include <string>
#include <string_view>

#include "common/readable_amounts.h"
#include "engine/translation.h"

namespace homerig {

struct Reading {
  const Translation* words = nullptr;  // nullptr: the game's own words
  const ShortScale* scale = &kEnglishScale;
  char decimal = '.';
};

// The reading for the store's "language" among the game's catalogues (nullptr: none loaded), with
// the device's decimal separator.
Reading reading_for(const Translations* all, std::string_view language, char decimal);

// `text` as the player reads it; `unit` is the object's style unit (empty for none).
std::string read_text(const Reading& reading, std::string_view text, std::string_view unit = {});

}  // namespace homerig
