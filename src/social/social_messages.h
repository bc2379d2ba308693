#pragma once
// What the friends, competition and leaderboard screens share: their messages' forms, the
// pictures for the avatar and background values, and the prefix of their error lines (every flow
// of these screens logs a failed request as "Произошла ошибка: " followed by the error text).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object_ref.h"
#include "wire/server_request.h"

namespace homerig {

// A POST of the given fields, in wire order.
ServerRequest social_request(std::string_view path, Form fields);
// The friend slot lookup: "code" the player's code, "num" the slot.
ServerRequest slot_lookup(std::int32_t code, std::int32_t slot);
// The player name message, with the friend's code sent as the text stored for the slot.
ServerRequest name_request(std::string_view friend_code);

// What the lists call a player: the name, or "Player " and the code when the player has none.
std::string shown_name(std::string_view name, std::int32_t code);

// How long until a competition ends, to the unit a player cares about: "2 d 5 h", "5 h 10 min",
// "12 min", "under a minute".
std::string time_left_text(std::int64_t seconds);
// What a competition of that kind counts, to go in a sentence (0 the memory grid, 1 bitcoin).
std::string_view competition_kind_text(std::int32_t kind);

// The pictures drawn for the values "0" to "5" (tools/make_images.py). Any other value, such as
// a name, gets one of the six all the same, always the same one for the same text, so that no
// row shows an empty box.
std::string avatar_picture(std::string_view value);
std::string background_picture(std::string_view value);
// Shows the two pictures of a value pair, or hides both when `shown` is false.
void show_pictures(const ObjectRef& avatar, std::string_view avatar_value,
                   const ObjectRef& background, std::string_view background_value, bool shown);

}  // namespace homerig
