#pragma once
// The process's settings: one table (config.cpp) of names, defaults, ranges, descriptions, the
// member each sets and whether a running server takes a new value on SIGHUP. Values come from the
// defaults, then a config file, then HOMERIG_SERVER_<NAME> environment variables, then the command
// line, each overriding the one before; --help lists the same table.

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "http/session_limits.h"
#include "service/game_limits.h"

namespace homerig {

// Members have no initialisers: the constructor sets each to its default from the table.
struct ServerConfig {
  ServerConfig();

  std::string listen;
  std::string db;
  std::string admin_listen;  // empty: no admin listener
  std::string admin_token;   // no built-in value; the admin listener refuses to start without one
  int threads;               // 0: one per processor the server may run on, and one more
  int db_pool_size;          // PostgreSQL connections, SQLite readers
  int group_commit_max;      // SQLite writes committed together at most
  GameLimits game;           // what a game request is held to: fields, rates
  SessionLimits session;     // what every connection is held to: the body, the time
  std::size_t max_connections;  // 0: from the process's descriptor limit
  int drain_seconds;            // after SIGTERM: /readyz 503, still answering, before stopping
  int shutdown_grace_seconds;
  bool log_requests;
  std::string log_file;         // empty: stderr
  std::string trusted_proxies;  // addresses and networks whose X-Forwarded-For is believed
  std::string web_root;         // folder served at / of the game port; empty: none
  std::string console_dir;  // the console page's files; empty: where the build or install puts them
  int console_economy_seconds;  // how old the console's economy figures may get
};

// One row of the table. A number outside [min, max] is refused; a flag takes 0 or 1; a text takes
// anything.
struct ConfigSetting {
  // The value the row sets, in the settings given.
  template <typename T>
  using Field = T& (*)(ServerConfig&);
  using Member = std::variant<Field<std::string>, Field<int>, Field<std::size_t>, Field<double>,
                              Field<bool>, Field<std::chrono::seconds>>;
  std::string_view name;
  std::string_view default_value;
  double min;
  double max;
  std::string_view description;
  Member member;
  bool reloads = false;  // SIGHUP applies a new value; else it waits for the next start
  // For a text: why a value is not one of the row's, or nullopt when it is; nullptr: any text.
  std::optional<std::string> (*check)(std::string_view text) = nullptr;
};

std::span<const ConfigSetting> config_settings();

// Sets one setting from its text. An error text for an unknown name or a bad value.
std::optional<std::string> apply_config_setting(ServerConfig& config, std::string_view name,
                                                std::string_view value);

// Reads "name = value" lines ('#' starts a comment). An error text names the file and line.
std::optional<std::string> load_config_file(ServerConfig& config, const std::string& path);

// Applies every HOMERIG_SERVER_<NAME> variable that is set (NAME is the setting's name in
// capitals).
std::optional<std::string> apply_config_environment(ServerConfig& config);

// Where a process's settings come from besides the defaults and the environment: a config file
// and the command line's options.
struct SettingSources {
  std::string config_file;                                        // empty: none
  std::vector<std::pair<std::string, std::string>> command_line;  // setting name, value
};

// The settings from every source in order: defaults, file, environment, command line. An error
// text names the file and line, or the variable, of the first bad value.
std::optional<std::string> load_settings(ServerConfig& config, const SettingSources& sources);

// The value of the row's setting in config, as a config file would write it.
std::string setting_value(const ServerConfig& config, const ConfigSetting& row);

// "HOST:PORT" split, HOST an IPv4 address, a host name or an IPv6 address in brackets
// ("[::1]:8080"; the host comes without them); nullopt when malformed.
struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<HostPort> parse_host_port(std::string_view text);

}  // namespace homerig
