#pragma once
// The server's settings: one table of names, defaults and descriptions; values come from the
// defaults, then a config file, then HOMERIG_SERVER_<NAME> environment variables, then the
// command line, each overriding the one before.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace homerig {

struct ServerConfig {
  std::string listen = "127.0.0.1:8080";
  std::string db;
  std::string admin_listen;  // empty: no admin listener
  std::string admin_token;   // no built-in value; the admin listener refuses to start without one
  int threads = 0;           // 0: one per hardware thread
  std::size_t max_body_bytes = 8192;
  std::size_t max_fields = 32;
  std::size_t max_field_bytes = 1024;
  double rate_per_code = 30;  // requests per second; 0 turns the limit off
  double burst_per_code = 60;
  double rate_per_address = 300;
  double burst_per_address = 600;
  int request_timeout_seconds = 10;
  int shutdown_grace_seconds = 10;
  bool log_requests = true;
};

struct ConfigSettingDef {
  std::string_view name;
  std::string_view default_value;
  std::string_view description;
};

std::span<const ConfigSettingDef> config_setting_defs();

// Sets one setting from its text. An error text for an unknown name or a bad value.
std::optional<std::string> apply_config_setting(ServerConfig& config, std::string_view name,
                                                std::string_view value);

// Reads "name = value" lines ('#' starts a comment). An error text names the file and line.
std::optional<std::string> load_config_file(ServerConfig& config, const std::string& path);

// Applies every HOMERIG_SERVER_<NAME> variable that is set (NAME is the setting's name in
// capitals).
std::optional<std::string> apply_config_environment(ServerConfig& config);

// "HOST:PORT" split; nullopt when malformed.
struct HostPort {
  std::string host;
  std::uint16_t port = 0;
};
std::optional<HostPort> parse_host_port(std::string_view text);

}  // namespace homerig
