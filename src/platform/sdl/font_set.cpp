#include "platform/sdl/font_set.h"

#include <cmath>
#include <filesystem>

namespace homerig {

namespace {

// Sizes baked into the atlas; other sizes draw the nearest one scaled.
constexpr float kBakedSizes[] = {18.0f, 26.0f, 36.0f, 52.0f};

}  // namespace

void FontSet::load(const std::vector<std::string>& candidates) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
  static const ImWchar kExtra[] = {
      0x0100, 0x017F,  // Latin Extended-A: Đ đ
      0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
      0x20A0, 0x20BF,  // currency signs up to the bitcoin sign
      0x2190, 0x2193,  // arrows
      0,
  };
  builder.AddRanges(kExtra);
  builder.BuildRanges(&ranges_);

  for (const std::string& path : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    for (float size : kBakedSizes) {
      ImFontConfig config;
      config.OversampleH = 2;
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), size, &config, ranges_.Data))
        fonts_.emplace_back(size, f);
    }
    if (!fonts_.empty()) {
      file_ = path;
      return;
    }
  }
  ImFontConfig config;
  config.SizePixels = 13.0f;
  fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault(&config));
}

ImFont* FontSet::nearest(float size) const {
  ImFont* best = nullptr;
  float best_distance = 0.0f;
  for (const auto& [baked, font] : fonts_) {
    const float d = std::fabs(baked - size);
    if (!best || d < best_distance) {
      best = font;
      best_distance = d;
    }
  }
  return best ? best : ImGui::GetFont();
}

}  // namespace homerig
