// The config file: a JSON object of setting names to texts or integers; anything else stops the
// game with a message naming the file and the field, never with a crash.

#include "engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace homerig {
namespace {

class ConfigFile : public ::testing::Test {
 protected:
  std::string write(const std::string& text) {
    std::ofstream(path_) << text;
    return path_.string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("homerig-config-" + std::to_string(::getpid()) + ".json");
};

TEST_F(ConfigFile, TextsAndIntegersSetTheirSettings) {
  GameSettings settings;
  const auto error = settings.load_file(
      write(R"({"server_base_url": "http://127.0.0.1:9000", "platform_is_iphone": 1})"));
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(settings.get(SettingId::ServerBaseUrl), "http://127.0.0.1:9000");
  EXPECT_EQ(settings.get_int(SettingId::PlatformIsIphone), 1);
  EXPECT_EQ(settings.get(SettingId::PromoCode1), "");
}

// An integer setting is read in its plain form only: a text that merely starts with a number is
// not one.
TEST(GameSettings, IntegersAreReadWholeOrAsZero) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"1", 1},  {"0", 0},  {"-3", -3}, {"1x", 0},         {" 1", 0},
               {"+1", 0}, {"01", 0}, {"", 0},    {"99999999999", 0}};
  for (const auto& c : cases) {
    GameSettings settings;
    settings.set(SettingId::PlatformIsIphone, c.text);
    EXPECT_EQ(settings.get_int(SettingId::PlatformIsIphone), c.value) << '"' << c.text << '"';
  }
}

TEST(GameSettings, OnlyKnownNamesAreSet) {
  GameSettings settings;
  EXPECT_TRUE(settings.set("studio_page_url", "https://example.org/studio"));
  EXPECT_EQ(settings.get(SettingId::StudioPageUrl), "https://example.org/studio");
  EXPECT_FALSE(settings.set("studio_page", "x"));
  EXPECT_FALSE(settings.set("Studio_Page_Url", "x"));
  EXPECT_EQ(settings.get(SettingId::StudioPageUrl), "https://example.org/studio");
  EXPECT_EQ(settings.get(SettingId::ServerBaseUrl), "http://127.0.0.1:8080");
}

TEST_F(ConfigFile, BadFilesAreRefusedWithTheFileAndTheField) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"server_base_url": )", "not valid JSON"},
      {R"({"server_base_url": 1e999})", "not valid JSON"},  // out of range, not a parse error
      {R"(["server_base_url"])", "must hold one JSON object"},
      {R"({"promo_code_1": 2.5})", "setting \"promo_code_1\" must be a text or an integer"},
      {R"({"promo_code_9": "X"})", "unknown setting \"promo_code_9\""},
  };
  for (const auto& c : cases) {
    GameSettings settings;
    const std::string path = write(c.text);
    const auto error = settings.load_file(path);
    ASSERT_TRUE(error) << c.text;
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
  GameSettings settings;
  EXPECT_TRUE(settings.load_file(path_.string() + ".missing"));
}

}  // namespace
}  // namespace homerig
