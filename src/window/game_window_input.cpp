// The input path of the game window: events to ImGui and to the game, in the order given, and
// the window's own keys.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "window/game_window.h"
#include "window/imgui_backends.h"
#include "window/key_targets.h"

namespace homerig {

namespace {

bool is_key_or_button(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP;
}

}  // namespace

void GameWindow::wait(double seconds) {
  // Rounded up: waking a little early would find nothing due and spin on a zero wait.
  const int ms = static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
  if (ms <= 0) return;
  // Held input waits for the next draw whatever else arrives; new events would only wake a loop
  // that has nothing to do before then.
  if (held_)
    SDL_Delay(static_cast<Uint32>(ms));
  else
    SDL_WaitEventTimeout(nullptr, ms);
}

bool GameWindow::next_event(SDL_Event& e) {
  if (held_) {
    e = *held_;
    held_.reset();
    return true;
  }
  return SDL_PollEvent(&e) != 0;
}

bool GameWindow::poll(Runtime* runtime) {
  quit_ = false;
  SDL_Event e;
  while (next_event(e)) {
    // ImGui reads typing in its next frame only: a key or click now would overtake it.
    if (unread_keys_ && is_key_or_button(e)) {
      held_ = e;
      break;
    }
    handle(e, runtime);
  }
  return !quit_;
}

void GameWindow::handle(const SDL_Event& e, Runtime* runtime) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.inside = false;
      ImGui_ImplSDL2_ProcessEvent(&e);
      // Exposed, resized, restored: the window's pixels are to be shown again, changed or not.
      dirty_ = true;
      repaint_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      damage_.forget();
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION: {
      const Letterbox box = view().window;
      mouse_.inside = true;
      mouse_.x = box.to_canvas_x(static_cast<float>(e.motion.x));
      mouse_.y = box.to_canvas_y(static_cast<float>(e.motion.y));
      // Moving over the canvas changes nothing drawn, except a selection being dragged.
      if (e.motion.state != 0 || !drawer_->typing_in().empty()) dirty_ = true;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handle_mouse_button(e.button, runtime);
      break;
    case SDL_KEYDOWN:
      ImGui_ImplSDL2_ProcessEvent(&e);
      unread_keys_ = true;
      dirty_ = true;
      if (e.key.repeat == 0) handle_key(e.key.keysym, runtime);
      break;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      ImGui_ImplSDL2_ProcessEvent(&e);
      unread_keys_ = true;
      dirty_ = true;
      break;
    default:
      // The mouse goes to ImGui in canvas units from this class, never as window coordinates.
      if (e.type != SDL_MOUSEWHEEL) ImGui_ImplSDL2_ProcessEvent(&e);
      break;
  }
}

void GameWindow::handle_mouse_button(const SDL_MouseButtonEvent& e, Runtime* runtime) {
  if (e.button != SDL_BUTTON_LEFT) return;
  const Letterbox box = view().window;
  const float x = box.to_canvas_x(static_cast<float>(e.x));
  const float y = box.to_canvas_y(static_cast<float>(e.y));
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  mouse_ = Mouse{true, x, y, down, mouse_.clicked || down};
  dirty_ = true;
  if (!runtime || !runtime->screen()) return;
  watch_overlay();
  const bool to_screen = down ? grace_.press_to_screen(now_seconds()) : grace_.release_to_screen();
  if (overlay_shown() && !to_screen) {
    // The overlay takes the click; a press begun on the screen beneath is dropped.
    (void)taps_.release(runtime->screen()->roots(), -1.0f, -1.0f);
    const Rect b = overlay_button_rect();
    if (!down && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) overlay_->overlay_button();
    return;
  }
  if (down) {
    taps_.press(runtime->screen()->roots(), x, y);
  } else if (auto id = taps_.release(runtime->screen()->roots(), x, y)) {
    // The target was found on the open screen just now, so the tap cannot be refused.
    (void)runtime->tap(*id);
  }
}

void GameWindow::handle_key(const SDL_Keysym& key, Runtime* runtime) {
  if (key.sym == SDLK_q && (key.mod & KMOD_CTRL)) {
    quit_ = true;
    return;
  }
  if (key.sym == SDLK_F11) {
    toggle_fullscreen();
    return;
  }
  if (!runtime || !runtime->screen() || overlay_shown()) return;
  const std::string& typing = drawer_->typing_in();
  std::optional<std::string> target;
  // Escape in a text field belongs to the field (it leaves it and takes back the typing).
  if (key.sym == SDLK_ESCAPE && typing.empty())
    target = key_target(runtime->screen()->roots(), ScreenKey::Back, typing);
  if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)
    target = key_target(runtime->screen()->roots(), ScreenKey::Confirm, typing);
  // A control whose style names the key (the flying game's Space), unless the key is typing.
  if (!target && typing.empty()) {
    std::string name = SDL_GetKeyName(key.sym);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ScreenObject* o = object_with_key(runtime->screen()->roots(), name)) target = o->id();
  }
  if (target) (void)runtime->tap(*target);
}

bool GameWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameWindow::toggle_fullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
}

}  // namespace homerig
