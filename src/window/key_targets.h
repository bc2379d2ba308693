#pragma once
// The control that Escape or Enter stands for on the open screen. Pure: no SDL, tested on its own.
//
// Screens name no keys; the keys follow what the screens already show, and only ever tap a
// control the player could tap at that moment (one not hidden and not behind a dialog):
//   Back (Escape): the control with the id "back" (every screen's back control); failing that,
//     the only control of a notice (one control and no text field within reach, as an "OK" over
//     a shaded screen). A dialog that asks for text (the name panel) has no way back.
//   Confirm (Enter): while typing in a text field, the first control after the field among the
//     field's siblings ("OK" beside the name field, "Exchange" beside the amount); otherwise the
//     only control within reach besides "back".
// Anything else finds no control, and the key does nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen_object.h"

namespace homerig {

enum class ScreenKey { Back, Confirm };

inline constexpr std::string_view kBackControlId = "back";

// `typing_in` is the id of the text field the player is typing in, empty when none.
std::optional<std::string> key_target(const std::vector<std::unique_ptr<ScreenObject>>& roots,
                                      ScreenKey key, std::string_view typing_in);

}  // namespace homerig
