/*
 * Chains unit, translation and amount formatting, with the language-dependent choices gathered
 * beforehand in a Reading.
 */
#include "common/reading.h"

namespace homerig {

Reading reading_for(const Translations* all, std::string_view language, char decimal) {
  Reading r;
  r.words = all ? catalogue_for(*all, language) : nullptr;
  r.scale = &short_scale(language);
  r.decimal = decimal;
  return r;
}

std::string read_text(const Reading& reading, std::string_view text, std::string_view unit) {
  std::string out = unit.empty() ? std::string(text) : with_unit(text, unit);
  // Translated before amounts are regrouped, so the catalogue is given the digits as the game
  // wrote them.
  if (reading.words) out = reading.words->translate(out);
  return readable_amounts(out, reading.decimal, *reading.scale);
}

}  // namespace homerig
