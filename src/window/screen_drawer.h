#pragma once
// Draws the open screen's object tree into the current ImGui frame, in tree order: a panel, then
// its children, a child's rect relative to its panel. Text fields are ImGui inputs (caret, SDL
// text input, selection); every other kind is drawn straight into the canvas window's draw list.

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/reading.h"
#include "engine/runtime.h"
#include "window/clip_animator.h"
#include "window/damage.h"
#include "window/draw_style.h"
#include "window/font_set.h"
#include "window/image_cache.h"

namespace homerig {

class ScreenDrawer {
 public:
  // All three outlive the drawer.
  ScreenDrawer(const FontSet& fonts, ImageCache& images, const ClipAnimator& animator)
      : fonts_(fonts), images_(images), animator_(animator) {}

  // Draws `screen` inside an ImGui frame, with the object whose id is `pressed` drawn held down.
  // Inputs whose text the player changed in this frame are queued with their new text; take them
  // with take_edits() after the frame, since applying one may close the screen being drawn.
  void draw(const LiveScreen& screen, const std::string& pressed);
  std::vector<std::pair<std::string, std::string>> take_edits() { return std::move(edits_); }
  // Forgets the text fields' buffers and the translated texts (the screen they belonged to has
  // closed).
  void reset() {
    buffers_.clear();
    typing_in_.clear();
    translated_.clear();
  }
  // How the texts are read (their words must outlive the drawing). Inputs show what was typed,
  // as it was typed.
  void set_reading(const Reading& reading) {
    reading_ = reading;
    translated_.clear();
  }
  // The id of the text field the player was typing in at the last frame, empty when none.
  const std::string& typing_in() const { return typing_in_; }
  // What each object drew in the last draw(), valid while that ImGui frame's draw lists are.
  const std::vector<Ink>& inks() const { return inks_; }

 private:
  struct Frame {
    float x = 0, y = 0;  // canvas position of the enclosing panel's corner
    float alpha = 1.0f;
  };
  void draw_object(const ScreenObject& o, const Frame& parent);
  // The object's text as the player reads it, worked out once per change of the text.
  const std::string& shown_text(const ScreenObject& o);
  // Draws `text` in the rect, shortened with "…" where it does not fit.
  void draw_text(const std::string& text, const DrawStyle& style, ObjectKind kind, float x, float y,
                 float w, float h, float size, float alpha, float reveal);
  void draw_input(const ScreenObject& o, const DrawStyle& style, float x, float y, float w, float h,
                  float alpha);

  const FontSet& fonts_;
  ImageCache& images_;
  const ClipAnimator& animator_;
  const std::string* pressed_ = nullptr;
  struct Field {
    std::array<char, 256> text{};
    bool active = false;  // the player was typing in it last frame
  };
  std::unordered_map<std::string, Field> buffers_;
  Reading reading_;
  struct Translated {
    unsigned revision = 0;
    std::string text;
  };
  std::unordered_map<const ScreenObject*, Translated> translated_;
  std::vector<std::pair<std::string, std::string>> edits_;
  std::string typing_in_;
  std::vector<Ink> inks_;
};

}  // namespace homerig
