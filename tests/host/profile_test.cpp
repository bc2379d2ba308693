// One game per profile, and the debug log file of the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "host/file_log.h"
#include "host/game_files.h"
#include "host/game_registry.h"
#include "host/game_session.h"
#include "host/headless_platform.h"

namespace homerig {
namespace {

namespace fs = std::filesystem;

// Checks, in a temporary folder made anew per test, that one profile admits one running game at a
// time, that the log file appends, flushes and moves a full file aside, and that the player's
// settings file is found through XDG_CONFIG_HOME. The base fixture creates the folder and removes
// it afterwards; the other fixtures derive from it and build their paths on dir. An override of
// SetUp must call the base first, since dir is empty until then, and TearDown calls it last.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "homerig-profile-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern must be a writable string, and dir is taken
    // from it only after success.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

class ProfileLockTest : public TempFolder {
 protected:
  // Member order matters: platform is declared before services, so it is already built when
  // services() is called on it.
  ProfileLockTest() : services(platform.services()) { register_game_components(registry); }
  // Uses the same dir on every call, so two live sessions from here compete for one profile. A
  // refused start gives null and leaves the reason in error.
  std::unique_ptr<GameSession> start(std::string& error) {
    return GameSession::start(services, registry, catalog, dir, error);
  }
  HeadlessPlatform platform;
  HostServices services;
  Registry registry;
  ScreenCatalog catalog;
};

TEST_F(ProfileLockTest, ASecondGameOnTheSameProfileStopsWithAlreadyRunning) {
  std::string error;
  auto first = start(error);
  ASSERT_TRUE(first) << error;
  first->store().WriteInt("balancedollars", 7);
  first->store().end_frame();

  auto second = start(error);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, dir + ": already running: another homerig is playing this profile");
  // The refused start must leave the running game's values untouched.
  EXPECT_EQ(first->store().ReadInt("balancedollars"), 7);

  // Closed, the profile is free again, with what the first game wrote.
  first.reset();
  auto third = start(error);
  ASSERT_TRUE(third) << error;
  EXPECT_EQ(third->store().ReadInt("balancedollars"), 7);
}

TEST_F(ProfileLockTest, OtherProfilesAreNotHeld) {
  std::string error;
  auto first = start(error);
  ASSERT_TRUE(first) << error;
  // Lies inside the held profile and does not exist yet: the hold must not reach subfolders, and
  // TearDown still removes it.
  const std::string other = dir + "/other";
  auto second = GameSession::start(services, registry, catalog, other, error);
  EXPECT_TRUE(second) << error;
}

class FileLogTest : public TempFolder {
 protected:
  // Reads through a stream of its own, so text still sitting in the log's buffer would not show
  // up. A missing file reads as empty.
  std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(FileLogTest, AppendsLinesAndMakesItsFolder) {
  const std::string path = dir + "/state/homerig/homerig.log";
  std::string error;
  {
    auto log = FileLog::open(path, error);
    ASSERT_TRUE(log) << error;
    log->line("Error: Connection refused");
    // Flushed at once: what a crash would leave is already in the file.
    EXPECT_EQ(read(path), "Error: Connection refused\n");
  }
  auto again = FileLog::open(path, error);
  ASSERT_TRUE(again) << error;
  again->line("0");
  EXPECT_EQ(read(path), "Error: Connection refused\n0\n");
}

TEST_F(FileLogTest, AFullLogMovesAsideWhenTheNextGameOpensIt) {
  const std::string path = dir + "/homerig.log";
  // The temporary stream closes at the end of the statement, so the file has its full size before
  // the log opens. Exactly kKeepBytes already counts as full.
  std::ofstream(path) << std::string(FileLog::kKeepBytes, 'x');
  std::string error;
  auto log = FileLog::open(path, error);
  ASSERT_TRUE(log) << error;
  log->line("fresh");
  EXPECT_EQ(read(path), "fresh\n");
  EXPECT_EQ(fs::file_size(path + ".1"), FileLog::kKeepBytes);
}

TEST_F(FileLogTest, AFileThatCannotBeWrittenIsNamed) {
  // A regular file in the folder's place makes the open fail whatever rights the user running the
  // test has.
  const std::string blocked = dir + "/blocked";
  std::ofstream(blocked) << "a file where the folder should be";
  std::string error;
  EXPECT_FALSE(FileLog::open(blocked + "/homerig.log", error));
  EXPECT_NE(error.find(blocked + "/homerig.log: "), std::string::npos) << error;
}

// The player's own settings file under $XDG_CONFIG_HOME, read when no --config names one.
class PlayerConfigTest : public TempFolder {
 protected:
  void SetUp() override {
    TempFolder::SetUp();
    // Copied, because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    path = dir + "/homerig/config.json";
  }
  void TearDown() override {
    if (saved)
      ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    TempFolder::TearDown();
  }
  void write(const std::string& text) {
    fs::create_directories(dir + "/homerig");
    std::ofstream(path) << text;
  }
  // Empty when the variable was unset, which TearDown restores differently from a variable set to
  // an empty string.
  std::optional<std::string> saved;
  std::string path;
};

TEST_F(PlayerConfigTest, KeepsTheServerAddressWhenNoConfigIsNamed) {
  write(R"({"server_base_url": "https://game.example.org"})");
  EXPECT_EQ(default_config_path(), path);
  GameSettings settings;
  ASSERT_FALSE(apply_settings(settings, config_to_read(""), {}));
  EXPECT_EQ(settings.get(SettingId::ServerBaseUrl), "https://game.example.org");
}

TEST_F(PlayerConfigTest, ANamedConfigWinsAndAMissingOneIsNoError) {
  // Must run before write(), while the folder holds no settings file.
  EXPECT_EQ(config_to_read(""), "") << "no file: the defaults";
  write("{}");
  // This path does not exist either, yet it comes back unchanged: a named file is not swapped for
  // the player's own.
  EXPECT_EQ(config_to_read("/elsewhere/config.json"), "/elsewhere/config.json");
  EXPECT_EQ(config_to_read(""), path);
}

TEST_F(PlayerConfigTest, ABrokenFileStopsTheGameNamingIt) {
  // The JSON breaks off after the colon, so parsing fails.
  write(R"({"server_base_url": )");
  GameSettings settings;
  const auto error = apply_settings(settings, config_to_read(""), {});
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(path), std::string::npos) << *error;
}

}  // namespace
}  // namespace homerig
