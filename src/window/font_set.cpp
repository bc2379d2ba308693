#include "window/font_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace homerig {

namespace {

// Sizes in the atlas, in canvas units; other sizes draw the nearest one scaled.
constexpr float kBakedSizes[] = {18.0f, 26.0f, 36.0f, 52.0f};
// Past this the atlas grows large for little gain: text is drawn from slightly smaller glyphs.
constexpr float kMaxScale = 3.0f;
constexpr float kScaleStep = 0.25f;

}  // namespace

float FontSet::step_for(float pixels_per_unit) {
  const float steps = std::ceil(std::max(pixels_per_unit, kScaleStep) / kScaleStep - 1e-3f);
  return std::min(kMaxScale, steps * kScaleStep);
}

void FontSet::load(const std::vector<FontFile>& candidates) {
  ImFontGlyphRangesBuilder builder;
  ImGuiIO& io = ImGui::GetIO();
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
  static const ImWchar kExtra[] = {
      0x0100, 0x017F,  // Latin Extended-A: Đ đ
      0x2010, 0x202F,  // dashes, quotes, bullet, ellipsis, the narrow space between digit groups
      0x20A0, 0x20BF,  // currency signs up to the bitcoin sign
      0x2190, 0x2193,  // arrows
      0,
  };
  builder.AddRanges(kExtra);
  builder.BuildRanges(&ranges_);

  for (const FontFile& file : candidates) {
    if (bake(file, 1.0f)) {
      file_ = file;
      return;
    }
  }
  bake(FontFile{}, 1.0f);
}

bool FontSet::bake_for(float pixels_per_unit) {
  const float scale = step_for(pixels_per_unit);
  if (scale == scale_) return false;
  // The file went away since it was chosen: the built-in font rather than none.
  if (!bake(file_, scale)) {
    file_ = FontFile{};
    bake(file_, scale);
  }
  return true;
}

bool FontSet::bake(const FontFile& file, float scale) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  fonts_.clear();
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  if (!file.path.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file.path, ec)) return false;
    for (float size : kBakedSizes) {
      ImFontConfig config;
      config.FontNo = file.index;
      // Sideways oversampling places small glyphs between pixels; large ones need none.
      config.OversampleH = scale < 2.0f ? 2 : 1;
      ImFont* font =
          atlas.AddFontFromFileTTF(file.path.c_str(), size * scale, &config, ranges_.Data);
      if (!font) break;
      fonts_.emplace_back(size, font);
    }
    // A file that loads for some sizes only (it went away meanwhile) counts as not loading.
    if (fonts_.size() != std::size(kBakedSizes) || !atlas.Build()) {
      atlas.Clear();
      fonts_.clear();
      return false;
    }
  } else {
    ImFontConfig config;
    config.SizePixels = 13.0f * scale;
    fonts_.emplace_back(13.0f, atlas.AddFontDefault(&config));
    atlas.Build();
  }
  scale_ = scale;
  return true;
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
