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
  Settings settings;
  const auto error = settings.load_file(
      write(R"({"server_base_url": "http://127.0.0.1:9000", "platform_is_iphone": 1})"));
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(settings.get("server_base_url"), "http://127.0.0.1:9000");
  EXPECT_EQ(settings.get_int("platform_is_iphone"), 1);
  EXPECT_EQ(settings.get("promo_code_1"), "");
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
    Settings settings;
    const std::string path = write(c.text);
    const auto error = settings.load_file(path);
    ASSERT_TRUE(error) << c.text;
    EXPECT_NE(error->find(path), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
  Settings settings;
  EXPECT_TRUE(settings.load_file(path_.string() + ".missing"));
}

}  // namespace
}  // namespace homerig
