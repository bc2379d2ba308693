#include "web/page_probe.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "window/canvas_view.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

Runtime* g_runtime = nullptr;
PrefStore* g_store = nullptr;
const OverlaySource* g_overlay = nullptr;

char* copied(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.data(), text.size() + 1);
  return out;
}

}  // namespace

void set_page_probe(Runtime* runtime, PrefStore* store, const OverlaySource* overlay) {
  g_runtime = runtime;
  g_store = store;
  g_overlay = overlay;
}

}  // namespace homerig

extern "C" {

// The index of the open screen, -1 for none.
EMSCRIPTEN_KEEPALIVE int homerig_probe_screen() {
  using homerig::g_runtime;
  return g_runtime && g_runtime->screen() ? g_runtime->screen()->index() : -1;
}

// The object's text, or nullptr when the open screen has no such object. Freed by the caller.
EMSCRIPTEN_KEEPALIVE char* homerig_probe_text(const char* id) {
  using homerig::g_runtime;
  const homerig::ScreenObject* o = g_runtime ? g_runtime->find(id) : nullptr;
  return o ? homerig::copied(o->text()) : nullptr;
}

// Where the object is on a canvas element of w x h CSS pixels: out = x, y, width, height in
// those pixels. 0 when it is not on the open screen or not visible (itself or a panel around it).
EMSCRIPTEN_KEEPALIVE int homerig_probe_rect(const char* id, float w, float h, float* out) {
  using homerig::g_runtime;
  const homerig::ScreenObject* o = g_runtime ? g_runtime->find(id) : nullptr;
  if (o == nullptr || !o->visible_in_tree()) return 0;
  float x = 0, y = 0;
  for (const homerig::ScreenObject* p = o; p != nullptr; p = p->parent()) {
    x += p->rect().x;
    y += p->rect().y;
  }
  const auto box = homerig::Letterbox::fit(homerig::kCanvasWidth, homerig::kCanvasHeight, w, h);
  out[0] = box.offset_x + x * box.scale;
  out[1] = box.offset_y + y * box.scale;
  out[2] = o->rect().w * box.scale;
  out[3] = o->rect().h * box.scale;
  return 1;
}

// The overlay over the screen (an ad): 0 when none is up, 1 while it shows no button, 2 with its
// button, whose place on a w x h canvas element goes to out as for homerig_probe_rect.
EMSCRIPTEN_KEEPALIVE int homerig_probe_overlay(float w, float h, float* out) {
  using homerig::g_overlay;
  if (g_overlay == nullptr || !g_overlay->overlay_shown()) return 0;
  if (g_overlay->overlay().button.empty()) return 1;
  const homerig::Rect r = homerig::overlay_button_rect();
  const auto box = homerig::Letterbox::fit(homerig::kCanvasWidth, homerig::kCanvasHeight, w, h);
  out[0] = box.offset_x + r.x * box.scale;
  out[1] = box.offset_y + r.y * box.scale;
  out[2] = r.w * box.scale;
  out[3] = r.h * box.scale;
  return 2;
}

// A stored value as the script command `expect store` reads it: kind 0 int, 1 float (its text
// in the game's float form), 2 text. Freed by the caller.
EMSCRIPTEN_KEEPALIVE char* homerig_probe_store(const char* key, int kind) {
  using homerig::g_store;
  if (g_store == nullptr) return nullptr;
  switch (kind) {
    case 0:
      return homerig::copied(homerig::int_text(g_store->ReadInt(key)));
    case 1:
      return homerig::copied(homerig::float_text(g_store->ReadFloat(key), '.'));
    default:
      return homerig::copied(g_store->ReadString(key));
  }
}
}
