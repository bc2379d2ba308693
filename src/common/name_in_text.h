#pragma once
// A player's or a company's name inside a sentence the game composes ("Request sent to neo.
// Waiting for the answer"). Names run to 64 bytes; the sentence around one is made to fit the
// place it is shown in, and a long name would push its end out of sight. Inside a sentence a
// name keeps its first characters and ends in "…"; a name shown alone in a row is shortened, as
// any text that does not fit, by the drawing.

#include <cstddef>
#include <string>
#include <string_view>

namespace homerig {

// Characters (not bytes) of a name that a sentence shows.
inline constexpr std::size_t kNameInTextCharacters = 20;

// `name` as it is when it has at most kNameInTextCharacters characters, else its first
// kNameInTextCharacters - 1 followed by "…", never cut inside a UTF-8 character.
std::string name_in_text(std::string_view name);

}  // namespace homerig
