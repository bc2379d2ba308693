/*
 * Paints the overlay card back to front in fixed units of a 540 x 960 canvas: shade, card, texts
 * and picture, then the bar and button if the view has them. Each text passes through the reading
 * before it is measured, so it is centred by the words shown. No state is kept, and drawing needs
 * an ImGui frame under way.
 */
#include "window/overlay.h"

#include <algorithm>

#include "window/imgui_backends.h"
#include "window/text_fit.h"

namespace homerig {

namespace {

constexpr float kCanvasW = 540.0f, kCanvasH = 960.0f;
// The last number is opacity: 240 of 255 lets about 6% of the screen beneath show through.
constexpr ImU32 kShade = IM_COL32(4, 6, 12, 240);
constexpr ImU32 kCard = IM_COL32(28, 39, 64, 255);
constexpr ImU32 kBorder = IM_COL32(255, 179, 0, 255);
constexpr ImU32 kText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kMuted = IM_COL32(159, 176, 200, 255);
constexpr ImU32 kTrack = IM_COL32(51, 69, 107, 255);
constexpr ImU32 kFill = IM_COL32(76, 175, 80, 255);
constexpr ImU32 kButton = IM_COL32(30, 111, 217, 255);

// The card's inner width: 30 units of the card's edge and 20 of padding each side.
constexpr float kLineWidth = kCanvasW - 2 * (30.0f + 20.0f);

void centred(ImDrawList* list, const FontSet& fonts, float size, float y, ImU32 color,
             const std::string& text) {
  ImFont* font = fonts.nearest(size);
  // The measure uses the same font and size as the drawing below. A line filling all 440 units
  // starts at (540 - 440) / 2 = 50, the card's edge plus its padding.
  const std::string line = fit_line(text, kLineWidth, [&](std::string_view t) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
  });
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str());
  list->AddText(font, size, ImVec2((kCanvasW - extent.x) * 0.5f, y), color, line.c_str());
}

}  // namespace

// Both the drawing and the window's click test take the button's place from here, so the two
// cannot drift apart. It is centred on the canvas: 170 + 200 + 170 = 540.
Rect overlay_button_rect() { return Rect{170, 760, 200, 72}; }

void draw_overlay(const OverlayView& view, const FontSet& fonts, const Reading& reading) {
  if (!view.shown) return;
  auto say = [&](const std::string& text) { return read_text(reading, text); };
  ImDrawList* list = ImGui::GetForegroundDrawList();
  list->AddRectFilled(ImVec2(0, 0), ImVec2(kCanvasW, kCanvasH), kShade);
  list->AddRectFilled(ImVec2(30, 120), ImVec2(510, 860), kCard, 18.0f);
  list->AddRect(ImVec2(30, 120), ImVec2(510, 860), kBorder, 18.0f, 0, 2.0f);
  centred(list, fonts, 36.0f, 150.0f, kBorder, say(view.heading));
  centred(list, fonts, 26.0f, 205.0f, kMuted, say(view.caption));
  // The "advertised" picture: a band of colours with the banner's words on it.
  const ImVec2 pic_min(60, 260), pic_max(480, 620);
  // The colours run clockwise from the top left corner: blue, purple, orange, amber.
  list->AddRectFilledMultiColor(pic_min, pic_max, IM_COL32(30, 111, 217, 255),
                                IM_COL32(142, 36, 170, 255), IM_COL32(255, 112, 67, 255),
                                IM_COL32(255, 179, 0, 255));
  centred(list, fonts, 52.0f, 400.0f, kText, say(view.banner));
  if (view.progress >= 0.0f) {
    // Progress above 1 is held at a full bar; 0.25 fills from 60 to 60 + 420 * 0.25 = 165.
    const float share = std::clamp(view.progress, 0.0f, 1.0f);
    list->AddRectFilled(ImVec2(60, 660), ImVec2(480, 684), kTrack, 8.0f);
    if (share > 0.0f)
      list->AddRectFilled(ImVec2(60, 660), ImVec2(60 + 420 * share, 684), kFill, 8.0f);
  }
  if (!view.button.empty()) {
    const Rect r = overlay_button_rect();
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), kButton, 12.0f);
    const std::string label = say(view.button);
    ImFont* font = fonts.nearest(26.0f);
    const ImVec2 extent = font->CalcTextSizeA(26.0f, FLT_MAX, 0.0f, label.c_str());
    list->AddText(font, 26.0f, ImVec2(r.x + (r.w - extent.x) * 0.5f, r.y + (r.h - extent.y) * 0.5f),
                  kText, label.c_str());
  }
}

}  // namespace homerig
