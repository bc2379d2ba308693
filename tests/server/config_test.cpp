// The process settings, one table: each row sets its own member and no other, from the config
// file and from the environment alike.
#include "config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

namespace homerig {
namespace {

// The member a row sets, as text, to compare two configs by.
std::string member_text(ServerConfig config, const ConfigSetting& row) {
  // The member pointer is a variant over the field types, so the visitor turns each type into text
  // and every branch returns std::string, as std::visit needs one result type. The config is taken
  // by value, which gives the accessor an object it may bind to without touching the caller's.
  return std::visit(
      [&](auto member) {
        const auto& value = member(config);
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, std::chrono::seconds>) {
          return std::to_string(value.count());
        } else {
          return std::to_string(value);
        }
      },
      row.member);
}

// A value of the row other than its default: the bottom of its range, or one above.
std::string other_value(const ConfigSetting& row) {
  if (std::holds_alternative<ConfigSetting::Field<std::string>>(row.member)) {
    return row.check == nullptr ? "other" : "127.0.0.1";  // the one checked text is an address list
  }
  // The default is compared as text, since that is how the row holds it. With min 1 and default
  // "1" the result is "2"; with min 1 and default "64" it is "1". A row whose default is its min
  // must therefore accept min + 1.
  const double bottom =
      row.default_value == std::to_string(static_cast<long long>(row.min)) ? row.min + 1 : row.min;
  return std::to_string(static_cast<long long>(bottom));
}

TEST(ServerConfigTest, EverySettingSetsItsOwnMemberOnly) {
  const ServerConfig defaults;
  for (const ConfigSetting& row : config_settings()) {
    // A fresh config for each row, so that a difference from the defaults can come from this row
    // alone.
    ServerConfig config;
    const std::string value = other_value(row);
    ASSERT_EQ(apply_config_setting(config, row.name, value), std::nullopt) << row.name;
    // A reload carries a value over by its text: the text gives the value back.
    ServerConfig copy;
    ASSERT_EQ(apply_config_setting(copy, row.name, setting_value(config, row)), std::nullopt);
    EXPECT_EQ(member_text(copy, row), member_text(config, row)) << row.name;
    for (const ConfigSetting& other : config_settings()) {
      // Rows are told apart by address, which works because both loops walk the same table.
      if (&other == &row) {
        EXPECT_NE(member_text(config, other), member_text(defaults, other)) << row.name;
      } else {
        EXPECT_EQ(member_text(config, other), member_text(defaults, other))
            << row.name << " changed " << other.name;
      }
    }
  }
}

TEST(ServerConfigTest, EnvironmentOverridesTheFileAndErrorsNameWhereTheValueCameFrom) {
  const auto path = std::filesystem::temp_directory_path() / "homerig-config-test.conf";
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // loaded. Each later write truncates the file.
  std::ofstream(path) << "# limits\nmax_fields = 5\nburst_per_code = 7  # a comment\n";
  ServerConfig config;
  ::setenv("HOMERIG_SERVER_MAX_FIELDS", "6", 1);
  // The order decides who wins: the file sets 5, then the environment replaces it with 6.
  // burst_per_code has no variable set here and keeps the file's 7, read without its trailing
  // comment.
  EXPECT_EQ(load_config_file(config, path.string()), std::nullopt);
  EXPECT_EQ(apply_config_environment(config), std::nullopt);
  EXPECT_EQ(config.game.max_fields, 6u);
  EXPECT_EQ(config.game.burst_per_code, 7);

  ::setenv("HOMERIG_SERVER_MAX_FIELDS", "0", 1);
  EXPECT_EQ(apply_config_environment(config),
            "HOMERIG_SERVER_MAX_FIELDS: bad value '0' for max_fields");
  ::unsetenv("HOMERIG_SERVER_MAX_FIELDS");
  // A valid first line puts the bad one second, so the ":2:" in the message shows that lines are
  // counted from 1.
  std::ofstream(path) << "threads = 2\nlog_requests = yes\n";
  EXPECT_EQ(load_config_file(config, path.string()),
            path.string() + ":2: bad value 'yes' for log_requests");
  // An IPv4 prefix has at most 32 bits. The message quotes the whole value first and then the one
  // entry at fault.
  std::ofstream(path) << "trusted_proxies = 10.0.0.0/8, 10.1.0.0/33\n";
  EXPECT_EQ(load_config_file(config, path.string()),
            path.string() +
                ":1: bad value '10.0.0.0/8, 10.1.0.0/33' for trusted_proxies: '10.1.0.0/33' has a "
                "bad prefix length");
  std::filesystem::remove(path);
}

TEST(ServerConfigTest, ListenAddressesSplitIntoHostAndPort) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, int>> expected;
  };
  // Brackets are dropped from the host. Port 0 is accepted, while 65536 is one past the largest
  // 16-bit port.
  const Case cases[] = {
      {"127.0.0.1:8080", std::pair{"127.0.0.1", 8080}},
      {"localhost:0", std::pair{"localhost", 0}},
      {"game.example.org:443", std::pair{"game.example.org", 443}},
      {"[::1]:0", std::pair{"::1", 0}},
      {"[::]:8080", std::pair{"::", 8080}},
      {"[fe80::1%lo]:80", std::pair{"fe80::1%lo", 80}},
      {"::1:8080", std::nullopt},  // ambiguous without brackets
      {"[::1]", std::nullopt},
      {"[]:80", std::nullopt},
      {"[::1:80", std::nullopt},
      {"localhost", std::nullopt},
      {":8080", std::nullopt},
      {"localhost:", std::nullopt},
      {"localhost:65536", std::nullopt},
      {"localhost:-1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_host_port(c.text);
    // Stops on a mismatch, because the block below dereferences the expected value whenever
    // parsing succeeded.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(parsed->host, c.expected->first) << c.text;
      EXPECT_EQ(parsed->port, c.expected->second) << c.text;
    }
  }
}

}  // namespace
}  // namespace homerig
