// Every text of the built-in screens fits its place in every language the game speaks, drawn with
// the game's font as the window lays it out: no label is shortened to "…", none runs under the
// next column or out of its rect. Names and amounts the game writes later are shortened by the
// drawer; the screens' own words never need to be. No display is needed: the font is baked into
// an ImGui atlas and measured.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/reading.h"
#include "engine/translation.h"
#include "host/headless_game.h"
#include "window/font_lookup.h"
#include "window/font_set.h"
#include "window/text_layout.h"

namespace homerig {
namespace {

class BuiltInTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ImGui::CreateContext();
    fonts_ = new FontSet;
    const std::u32string_view needs(kGameFontNeeds, std::size(kGameFontNeeds));
    fonts_->load(font_candidates(std::string(HOMERIG_ASSETS_DIR) + "/fonts/homerig.ttf",
                                 "Noto Sans", needs));
  }
  static void TearDownTestSuite() {
    ImGui::DestroyContext();
    delete fonts_;
    fonts_ = nullptr;
  }
  static FontSet* fonts_;
};
FontSet* BuiltInTexts::fonts_ = nullptr;

TEST_F(BuiltInTexts, FitTheirPlaceInEveryLanguage) {
  ASSERT_FALSE(fonts_->used_file().empty()) << "no font with the game's characters";
  Translations all;
  ASSERT_FALSE(load_translations(std::string(HOMERIG_ASSETS_DIR) + "/translations", all));
  HeadlessGame game;
  ASSERT_FALSE(game.catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game.registry));
  int checked = 0;
  for (const auto& entry : game.catalog.all()) {
    const auto& screen = entry.second;  // clang 14 lambdas cannot capture a structured binding
    std::function<void(const std::vector<ObjectDef>&)> walk = [&](const auto& objects) {
      for (const ObjectDef& o : objects) {
        walk(o.children);
        if (o.kind == ObjectKind::Input || !has_words(o.text)) continue;
        const DrawStyle style = resolve_style(o.kind, o.style);
        for (const char* language : {"en", "ru"}) {
          const std::string shown =
              read_text(reading_for(&all, language, '.'), o.text, o.style.unit);
          const TextLayout layout = lay_out_text(shown, style, o.kind, o.rect.w, o.rect.h,
                                                 style.font_size, fonts_->nearest(style.font_size));
          ++checked;
          const float tall = layout.line_height * static_cast<float>(layout.lines.size());
          EXPECT_FALSE(layout.shortened)
              << screen->file << ": " << o.id << " (" << language << ") \"" << shown
              << "\" does not fit " << o.rect.w << " x " << o.rect.h;
          // The screen's own line breaks: the lines, less the last one's leading, fit the height.
          EXPECT_LE(tall - (layout.line_height - style.font_size), o.rect.h + 0.5f)
              << screen->file << ": " << o.id << " (" << language << ") \"" << shown
              << "\": " << layout.lines.size() << " lines do not fit " << o.rect.h;
        }
      }
    };
    walk(screen->objects);
  }
  EXPECT_GT(checked, 400);
}

}  // namespace
}  // namespace homerig
