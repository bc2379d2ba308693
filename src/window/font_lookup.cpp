/*
 * Builds a short list of font files to try, starting with the shipped one and going on with
 * fontconfig's matches. The matches are filtered by file extension and by the characters they
 * hold; the shipped file only has to exist. When fontconfig cannot load or sort, the list ends
 * with what was found so far.
 */
#include "window/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace homerig {

namespace {

// The files ImGui's font loader reads.
bool loadable(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".TTF" || ext == ".OTF";
}

bool covers(FcPattern* font, std::u32string_view needs) {
  FcCharSet* chars = nullptr;
  // A font that reports no character set counts as covering nothing.
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (char32_t c : needs)
    if (!FcCharSetHasChar(chars, static_cast<FcChar32>(c))) return false;
  return true;
}

}  // namespace

std::vector<FontFile> font_candidates(const std::string& shipped, std::string_view family,
                                      std::u32string_view needs) {
  std::vector<FontFile> found;
  std::error_code ec;
  // The error_code overload makes a failed file check read as false instead of throwing.
  if (!shipped.empty() && std::filesystem::is_regular_file(shipped, ec)) found.push_back({shipped});

  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                               &FcConfigDestroy);
  if (!config) return found;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  const std::string name(family);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before the sort, which expects a pattern already completed by the
  // configuration's rules and the defaults.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off: a trimmed list leaves out fonts that add no characters beyond
  // earlier ones, yet one of those may hold all of `needs` by itself.
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
      FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result), &FcFontSetDestroy);
  if (!sorted) return found;
  // A few are plenty: the first that loads is used.
  constexpr std::size_t kKeep = 4;
  // The shipped file counts toward kKeep, so with it at most three system fonts follow.
  for (int i = 0; i < sorted->nfont && found.size() < kKeep; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // Copied because the string belongs to the pattern, which is freed on return.
    const std::string path(reinterpret_cast<const char*>(file));
    if (!loadable(path) || !covers(font, needs)) continue;
    found.push_back({path, index});
  }
  return found;
}

}  // namespace homerig
