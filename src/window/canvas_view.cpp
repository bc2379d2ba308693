/*
 * Fits the canvas into the window twice, in window coordinates and in pixels, and rewrites a
 * finished ImGui frame from canvas units to target pixels. The rewrite is in place, so it must run
 * once per frame, before the renderer backend reads the data.
 */
#include "window/canvas_view.h"

#include <algorithm>
#include <cmath>

namespace homerig {

CanvasView CanvasView::fit(float window_w, float window_h, float pixels_w, float pixels_h) {
  return CanvasView{Letterbox::fit(kCanvasWidth, kCanvasHeight, window_w, window_h),
                    Letterbox::fit(kCanvasWidth, kCanvasHeight, pixels_w, pixels_h)};
}

void place_on_target(ImDrawData& data, const Letterbox& to_pixels, float target_w, float target_h,
                     const Damage& only) {
  const float s = to_pixels.scale, ox = to_pixels.offset_x, oy = to_pixels.offset_y;
  // Floor and ceil widen the cut outwards to whole pixels: at scale 1.5 and offset 10, canvas 3 to
  // 5 lands on 14.5 to 17.5 and is cut at 14 to 18.
  ImVec4 cut(0.0f, 0.0f, target_w, target_h);
  if (!only.all)
    cut = ImVec4(std::floor(only.x0 * s + ox), std::floor(only.y0 * s + oy),
                 std::ceil(only.x1 * s + ox), std::ceil(only.y1 * s + oy));
  // Canvas positions are taken from the display's corner; a frame drawn elsewhere starts there.
  const ImVec2 origin = data.DisplayPos;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    ImDrawList* list = data.CmdLists[n];
    for (ImDrawVert& v : list->VtxBuffer) {
      v.pos.x = (v.pos.x - origin.x) * s + ox;
      v.pos.y = (v.pos.y - origin.y) * s + oy;
    }
    for (ImDrawCmd& cmd : list->CmdBuffer) {
      cmd.ClipRect.x = (cmd.ClipRect.x - origin.x) * s + ox;
      cmd.ClipRect.y = (cmd.ClipRect.y - origin.y) * s + oy;
      cmd.ClipRect.z = (cmd.ClipRect.z - origin.x) * s + ox;
      cmd.ClipRect.w = (cmd.ClipRect.w - origin.y) * s + oy;
      // Cutting comes after the move because `cut` is already in target pixels.
      cmd.ClipRect.x = std::max(cmd.ClipRect.x, cut.x);
      cmd.ClipRect.y = std::max(cmd.ClipRect.y, cut.y);
      cmd.ClipRect.z = std::min(cmd.ClipRect.z, cut.z);
      cmd.ClipRect.w = std::min(cmd.ClipRect.w, cut.w);
    }
  }
  // Positions are now target pixels counted from zero, so the backend must neither subtract the
  // old origin nor scale again.
  data.DisplayPos = ImVec2(0.0f, 0.0f);
  data.DisplaySize = ImVec2(target_w, target_h);
  data.FramebufferScale = ImVec2(1.0f, 1.0f);
}

}  // namespace homerig
