#include "window/screen_drawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "window/text_layout.h"
#include "wire/index.h"

namespace homerig {

namespace {

constexpr float kDisabledAlpha = 0.4f;

PackedColor darker(PackedColor c) {
  auto part = [&](int shift) { return ((c >> shift) & 0xFFu) * 3 / 4; };
  return (c & 0xFF000000u) | (part(16) << 16) | (part(8) << 8) | part(0);
}

bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t characters_in(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_character));
}

// Byte length of the first `n` UTF-8 characters of the text.
std::size_t bytes_of_first(std::string_view text, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts_character(text[i])) {
      if (seen == n) return i;
      ++seen;
    }
  }
  return text.size();
}

// The corners of a w x h rect centred on (cx, cy), turned by `degrees` counter-clockwise as the
// player sees it (the canvas' y grows downwards), clockwise from the top left.
std::array<ImVec2, 4> turned(float cx, float cy, float w, float h, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  std::array<ImVec2, 4> corners;
  const float dx[] = {-w / 2, w / 2, w / 2, -w / 2}, dy[] = {-h / 2, -h / 2, h / 2, h / 2};
  for (int i = 0; i < 4; ++i)
    corners[index_of(i)] = ImVec2(cx + dx[i] * c + dy[i] * s, cy - dx[i] * s + dy[i] * c);
  return corners;
}

}  // namespace

void ScreenDrawer::draw(const LiveScreen& screen, const std::string& pressed) {
  pressed_ = &pressed;
  typing_in_.clear();
  inks_.clear();
  for (const auto& o : screen.roots()) draw_object(*o, Frame{});
  pressed_ = nullptr;
}

void ScreenDrawer::draw_object(const ScreenObject& o, const Frame& parent) {
  if (!o.shown()) return;
  const ClipEffect fx = animator_.effect(o.id());
  const DrawStyle style = resolve_style(o.kind(), o.style());
  const Rect& r = o.rect();
  // A control a component marked as unable to act is drawn faded, children and all.
  const float alpha = parent.alpha * fx.alpha * (o.enabled() ? 1.0f : kDisabledAlpha);
  Frame here{parent.x + r.x + fx.dx, parent.y + r.y + fx.dy, alpha};
  // The clip's scale grows the object about its centre; its children keep their size.
  const float w = r.w * fx.scale, h = r.h * fx.scale;
  const float x = here.x - (w - r.w) * 0.5f, y = here.y - (h - r.h) * 0.5f;
  ImDrawList* list = ImGui::GetWindowDrawList();
  const int first_vertex = list->VtxBuffer.Size;
  const ImVec2 min(x, y), max(x + w, y + h);

  if (alpha > 0.0f) {
    PackedColor background = style.background;
    if (o.kind() == ObjectKind::Button && o.enabled() && pressed_ && *pressed_ == o.id())
      background = darker(background);
    if (background != 0 && o.kind() != ObjectKind::Input && o.kind() != ObjectKind::Body)
      list->AddRectFilled(min, max, with_alpha(background, alpha), style.radius);
    switch (o.kind()) {
      case ObjectKind::Body: {
        // Its picture, else its colour, turned as the body is.
        const auto q = turned(x + w * 0.5f, y + h * 0.5f, w, h, o.angle());
        if (SDL_Texture* t = o.image().empty() ? nullptr : images_.get(o.image()))
          list->AddImageQuad(reinterpret_cast<ImTextureID>(t), q[0], q[1], q[2], q[3], ImVec2(0, 0),
                             ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1),
                             with_alpha(0xFFFFFFFFu, alpha));
        else if (background != 0)
          list->AddQuadFilled(q[0], q[1], q[2], q[3], with_alpha(background, alpha));
        break;
      }
      case ObjectKind::Image:
        if (SDL_Texture* t = images_.get(o.image()))
          list->AddImage(reinterpret_cast<ImTextureID>(t), min, max, ImVec2(0, 0), ImVec2(1, 1),
                         with_alpha(0xFFFFFFFFu, alpha));
        break;
      case ObjectKind::Bar: {
        const float share = std::clamp(o.fill(), 0.0f, 1.0f);
        if (share > 0.0f)
          list->AddRectFilled(min, ImVec2(x + w * share, y + h), with_alpha(style.bar_color, alpha),
                              style.radius);
        break;
      }
      case ObjectKind::Input:
        draw_input(o, style, x, y, w, h, alpha);
        break;
      case ObjectKind::Panel:
      case ObjectKind::Text:
      case ObjectKind::Button:
        break;
    }
    if (style.border != 0)
      list->AddRect(min, max, with_alpha(style.border, alpha), style.radius, 0, 2.0f);
    if (o.kind() != ObjectKind::Input && !o.text().empty())
      draw_text(shown_text(o), style, o.kind(), x, y, w, h, style.font_size * fx.scale, alpha,
                fx.reveal);
  }
  inks_.push_back(Ink{&o, list, first_vertex, list->VtxBuffer.Size});
  for (const auto& child : o.children()) draw_object(*child, here);
}

const std::string& ScreenDrawer::shown_text(const ScreenObject& o) {
  auto [it, fresh] = translated_.try_emplace(&o);
  if (fresh || it->second.revision != o.revision()) {
    it->second.revision = o.revision();
    it->second.text = read_text(reading_, o.text(), o.style().unit);
  }
  return it->second.text;
}

void ScreenDrawer::draw_text(const std::string& text, const DrawStyle& style, ObjectKind kind,
                             float x, float y, float w, float h, float size, float alpha,
                             float reveal) {
  ImFont* font = fonts_.nearest(size);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const PackedColor color = with_alpha(style.color, alpha);
  const TextLayout layout = lay_out_text(text, style, kind, w, h, size, font);
  // A typing clip reveals characters in place: lines are placed by their full text.
  std::size_t total = 0;
  for (const std::string& line : layout.lines) total += characters_in(line);
  std::size_t unrevealed_from =
      reveal >= 1.0f ? total
                     : static_cast<std::size_t>(static_cast<float>(total) * std::max(0.0f, reveal));
  float line_y = y + layout.first_baseline_y;
  for (const std::string& full : layout.lines) {
    const std::size_t in_line = characters_in(full);
    const std::string_view part(full.data(),
                                bytes_of_first(full, std::min(in_line, unrevealed_from)));
    unrevealed_from -= std::min(in_line, unrevealed_from);
    const float line_w =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, full.data(), full.data() + full.size()).x;
    float line_x = x;
    if (!style.wrap && style.align == Align::Center) line_x = x + (w - line_w) * 0.5f;
    if (!style.wrap && style.align == Align::Right) line_x = x + w - line_w;
    if (!part.empty())
      list->AddText(font, size, ImVec2(line_x, line_y), color, part.data(),
                    part.data() + part.size());
    line_y += layout.line_height;
  }
}

void ScreenDrawer::draw_input(const ScreenObject& o, const DrawStyle& style, float x, float y,
                              float w, float h, float alpha) {
  auto [it, fresh] = buffers_.try_emplace(o.id());
  Field& field = it->second;
  std::array<char, 256>& buffer = field.text;
  ImGui::PushID(o.id().c_str());
  // While the player is not typing, the field shows what the game wrote into it.
  if (fresh || !field.active) {
    const std::size_t n = std::min(o.text().size(), buffer.size() - 1);
    std::memcpy(buffer.data(), o.text().data(), n);
    buffer[n] = '\0';
  }
  ImGui::PushFont(fonts_.nearest(style.font_size));
  // The font's size as pushed, in canvas units (its glyphs are baked at the window's pixels).
  const float pad_y = std::max(0.0f, (h - ImGui::GetFontSize()) * 0.5f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, pad_y));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, style.radius);
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
  const ImVec4 background = ImGui::ColorConvertU32ToFloat4(style.background);
  ImGui::PushStyleColor(ImGuiCol_FrameBg, background);
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, background);
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, background);
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(style.color));
  ImGui::SetCursorScreenPos(ImVec2(x, y));
  ImGui::SetNextItemWidth(w);
  // A limit set by a component (the name panel's) stops typing there; ImGui never splits a
  // UTF-8 character to fit. Handed over as it changes, so the game never acts on text older than
  // the field shows.
  const std::size_t capacity =
      o.max_bytes() > 0 ? std::min(buffer.size(), o.max_bytes() + 1) : buffer.size();
  if (ImGui::InputText("##field", buffer.data(), capacity))
    edits_.emplace_back(o.id(), std::string(buffer.data()));
  field.active = ImGui::IsItemActive();
  if (field.active) typing_in_ = o.id();
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(3);
  ImGui::PopFont();
  ImGui::PopID();
}

}  // namespace homerig
