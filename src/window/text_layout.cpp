#include "window/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "window/text_fit.h"

namespace homerig {

TextLayout lay_out_text(const std::string& text, const DrawStyle& style, ObjectKind kind, float w,
                        float h, float size, ImFont* font) {
  const float width = kind == ObjectKind::Button ? std::max(0.0f, w - 2 * kButtonLabelMargin) : w;
  const TextMeasure measure = [&](std::string_view t) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
  };
  TextLayout out;
  if (style.wrap) {
    // ImGui's own breaks: at blanks where it can, inside a word longer than the width.
    out.line_height = size;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
      const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, at, end, width);
      if (cut == at) cut = at + 1;  // a glyph wider than the rect: one a line
      const char* newline = std::find(at, cut, '\n');
      if (newline != cut) cut = newline;
      out.lines.emplace_back(at, cut);
      at = cut;
      while (at < end && (*at == ' ' || *at == '\n')) {
        const bool broke = *at == '\n';
        ++at;
        if (broke) break;
      }
    }
    const auto room = static_cast<std::size_t>(std::max(1.0f, std::floor(h / size + 0.01f)));
    out.shortened = out.lines.size() > room;
    fit_lines(out.lines, room, width, measure);
    out.first_baseline_y =
        std::max(0.0f, (h - out.line_height * static_cast<float>(out.lines.size())) * 0.5f);
    return out;
  }
  // The screen's own line breaks are its layout: every line stays, each fitted to the width.
  out.line_height = size * 1.2f;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string_view line = std::string_view(text).substr(start, stop - start);
    out.lines.push_back(fit_line(line, width, measure));
    out.shortened = out.shortened || out.lines.back() != line;
    start = stop + 1;
  }
  out.first_baseline_y = (h - out.line_height * static_cast<float>(out.lines.size())) * 0.5f +
                         (out.line_height - size) * 0.5f;
  return out;
}

}  // namespace homerig
