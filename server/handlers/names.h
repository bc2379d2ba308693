#pragma once
// What a player name or a company name may be. Names are served to other players as
// "text/plain; charset=utf-8", so every path that stores one checks it here first.

#include <cstddef>
#include <optional>
#include <string_view>

#include "wire/names.h"

namespace homerig {

// Why the text cannot be a name, or nullopt when it can: a name is not empty, at most
// kMaxNameBytes long, valid UTF-8 (shortest forms only, no surrogates, nothing past U+10FFFF) and
// free of control characters (U+0000 to U+001F, U+007F to U+009F).
std::optional<std::string_view> name_refusal(std::string_view name);

}  // namespace homerig
