/*
 * Builds the requests the social screens send and the texts and picture names they show. The two
 * message builders go through `social_request`, so each is a POST with its fields in the order
 * given. `show_pictures` turns stored values into image names by way of `picture_number`, which
 * has an answer for any text.
 */
#include "social/social_messages.h"

#include "wire/endpoints.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr int kPictures = 6;

// The picture number of a value: the value itself when it is "0" to "5", else a small sum of its
// bytes, so the same text always gets the same picture.
int picture_number(std::string_view value) {
  if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + kPictures) return value[0] - '0';
  unsigned sum = 0;
  // For "10" the sum is 49 * 31 + 48 = 1567, which leaves picture 1; an empty value leaves 0. The
  // sum is unsigned, so long texts wrap round without undefined behaviour, and the byte cast gives
  // the same result whether `char` is signed or not.
  for (const char c : value) sum = sum * 31 + static_cast<unsigned char>(c);
  return static_cast<int>(sum % kPictures);
}

}  // namespace

ServerRequest social_request(std::string_view path, Form fields) {
  return ServerRequest{std::string(path), HttpMethod::Post, std::move(fields)};
}

ServerRequest slot_lookup(std::int32_t code, std::int32_t slot) {
  return social_request(paths::kFriendsList,
                        {fields::kCode.with(int_text(code)), fields::kSlot.with(int_text(slot))});
}

ServerRequest name_request(std::string_view friend_code) {
  return social_request(paths::kName, {fields::kCode.with(std::string(friend_code))});
}

std::string shown_name(std::string_view name, std::int32_t code) {
  return name.empty() ? "Player " + int_text(code) : std::string(name);
}

std::string time_left_text(std::int64_t seconds) {
  constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;
  // Zero and negative times end here too.
  if (seconds < kMinute) return "under a minute";
  // 93784 seconds give 1 day, 2 hours and 3 minutes and read "1 d 2 h"; the smaller units are cut
  // off, not rounded.
  const std::int64_t days = seconds / kDay, hours = seconds % kDay / kHour;
  const std::int64_t minutes = seconds % kHour / kMinute;
  if (days > 0) return std::to_string(days) + " d " + std::to_string(hours) + " h";
  if (hours > 0) return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
  return std::to_string(minutes) + " min";
}

std::string_view competition_kind_text(std::int32_t kind) {
  return kind == 1 ? "bitcoin mined" : "the memory grid's best score";
}

std::string avatar_picture(std::string_view value) {
  return "avatar" + std::to_string(picture_number(value));
}

std::string background_picture(std::string_view value) {
  return "background" + std::to_string(picture_number(value));
}

void show_pictures(const ObjectRef& avatar, std::string_view avatar_value,
                   const ObjectRef& background, std::string_view background_value, bool shown) {
  if (shown) {
    avatar.set_image(avatar_picture(avatar_value));
    background.set_image(background_picture(background_value));
  }
  avatar.set_shown(shown);
  background.set_shown(shown);
}

}  // namespace homerig
