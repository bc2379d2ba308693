#include "config.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <type_traits>

#include "service/client_address.h"
#include "wire/assert.h"

namespace homerig {
namespace {

constexpr double kNoMax = std::numeric_limits<double>::infinity();

using C = ServerConfig;

std::optional<std::string> check_trusted_proxies(std::string_view text) {
  std::string error;
  if (!TrustedProxies::parse(text, error)) return error;
  return std::nullopt;
}

constexpr ConfigSetting kSettings[] = {
    {"listen", "127.0.0.1:8080", 0, 0,
     "address of the game listener, HOST:PORT (port 0: any free port)", &C::listen},
    {"db", "", 0, 0, "database: sqlite:PATH or postgresql://... (builds with PostgreSQL)", &C::db},
    {"db_pool_size", "8", 1, 1000,
     "database connections: PostgreSQL, at most (a transaction past them waits for one); "
     "SQLite, the readers beside the one writer",
     &C::db_pool_size},
    {"group_commit_max", "64", 1, 10000,
     "write transactions that arrive while one commits are committed together, up to this many "
     "(PostgreSQL: at most 60); 1: each alone",
     &C::group_commit_max},
    {"admin_listen", "", 0, 0,
     "address of the admin listener (/healthz, /metrics, /admin); empty: none", &C::admin_listen},
    {"admin_token", "", 0, 0, "bearer token the admin listener requires; no default",
     &C::admin_token, true},
    {"threads", "0", 0, kNoMax,
     "I/O threads; 0: one per processor the server may run on, and one more", &C::threads},
    {"max_body_bytes", "8192", 1, kNoMax, "largest request body accepted", &C::max_body_bytes},
    {"max_fields", "32", 1, kNoMax, "most form fields accepted in one request", &C::max_fields,
     true},
    {"max_field_bytes", "1024", 1, kNoMax, "longest field name or value accepted, after decoding",
     &C::max_field_bytes, true},
    {"rate_per_code", "30", 0, kNoMax,
     "requests per second allowed per player code from its own install; 0: no limit",
     &C::rate_per_code, true},
    {"burst_per_code", "60", 0, kNoMax, "requests a player code may send at once above its rate",
     &C::burst_per_code, true},
    {"rate_per_address", "300", 0, kNoMax,
     "requests per second allowed per peer address; 0: no limit", &C::rate_per_address, true},
    {"burst_per_address", "600", 0, kNoMax,
     "requests a peer address may send at once above its rate", &C::burst_per_address, true},
    {"request_timeout_seconds", "10", 1, kNoMax, "time a connection has to deliver its request",
     &C::request_timeout_seconds},
    {"idle_timeout_seconds", "10", 1, kNoMax,
     "time a kept-alive connection may wait for its next request", &C::idle_timeout_seconds},
    {"max_connections", "0", 0, kNoMax,
     "connections open at once, both listeners; a new one past it closes the one idle the "
     "longest; 0: the descriptor limit less a reserve",
     &C::max_connections},
    {"shutdown_grace_seconds", "10", 0, kNoMax,
     "time in-flight requests get to finish after SIGTERM", &C::shutdown_grace_seconds},
    {"log_requests", "1", 0, 1, "one log line per request (1) or only errors (0)", &C::log_requests,
     true},
    {"log_file", "", 0, 0,
     "file the log is appended to, opened again on SIGHUP (after logrotate); empty: stderr",
     &C::log_file, true},
    {"trusted_proxies", "", 0, 0,
     "balancers whose X-Forwarded-For header names the client: addresses and networks, "
     "\"10.0.0.0/8, ::1\"; empty: the header is ignored",
     &C::trusted_proxies, true, check_trusted_proxies},
    {"web_root", "", 0, 0,
     "folder of the browser game served at / of the game port (GET and HEAD); empty: none",
     &C::web_root},
};

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Sets the row's member from text; false when the text is not a value of the row (with the reason
// in `why` when the row's check gives one).
bool apply(ServerConfig& config, const ConfigSetting& row, std::string_view text,
           std::string& why) {
  const auto in_range = [&](double v) { return !(v < row.min || v > row.max); };
  return std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(config.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (row.check != nullptr) {
            if (auto problem = row.check(text)) {
              why = *problem;
              return false;
            }
          }
          config.*member = text;
          return true;
        } else if constexpr (std::is_same_v<T, bool>) {
          if (text != "0" && text != "1") return false;
          config.*member = text == "1";
          return true;
        } else {
          const auto v = number<T>(text);
          if (!v || !in_range(static_cast<double>(*v))) return false;
          config.*member = *v;
          return true;
        }
      },
      row.member);
}

}  // namespace

ServerConfig::ServerConfig() {
  for (const auto& row : kSettings) {
    std::string why;
    const bool ok = apply(*this, row, row.default_value, why);
    HOMERIG_ASSERT(ok, "a default of the settings table that its own range refuses");
  }
}

std::span<const ConfigSetting> config_settings() { return kSettings; }

std::optional<std::string> apply_config_setting(ServerConfig& config, std::string_view name,
                                                std::string_view value) {
  for (const auto& row : kSettings) {
    if (row.name != name) continue;
    std::string why;
    if (!apply(config, row, value, why)) {
      return "bad value '" + std::string(value) + "' for " + std::string(name) +
             (why.empty() ? "" : ": " + why);
    }
    return std::nullopt;
  }
  return "unknown setting " + std::string(name);
}

std::optional<std::string> load_config_file(ServerConfig& config, const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read config file " + path;
  std::string line;
  for (int number_of_line = 1; std::getline(in, line); ++number_of_line) {
    std::string_view text = line;
    text = trim(text.substr(0, text.find('#')));
    if (text.empty()) continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
      return path + ":" + std::to_string(number_of_line) + ": expected name = value";
    }
    if (auto error = apply_config_setting(config, trim(text.substr(0, equals)),
                                          trim(text.substr(equals + 1)))) {
      return path + ":" + std::to_string(number_of_line) + ": " + *error;
    }
  }
  return std::nullopt;
}

std::optional<std::string> apply_config_environment(ServerConfig& config) {
  for (const auto& row : kSettings) {
    std::string variable = "HOMERIG_SERVER_";
    for (char ch : row.name) variable += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (const char* value = std::getenv(variable.c_str())) {
      if (auto error = apply_config_setting(config, row.name, value))
        return variable + ": " + *error;
    }
  }
  return std::nullopt;
}

std::optional<std::string> load_settings(ServerConfig& config, const SettingSources& sources) {
  if (!sources.config_file.empty()) {
    if (auto error = load_config_file(config, sources.config_file)) return error;
  }
  if (auto error = apply_config_environment(config)) return error;
  for (const auto& [name, value] : sources.command_line) {
    if (auto error = apply_config_setting(config, name, value)) return "--" + name + ": " + *error;
  }
  return std::nullopt;
}

std::string setting_value(const ServerConfig& config, const ConfigSetting& row) {
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::remove_cvref_t<decltype(config.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return config.*member;
        } else if constexpr (std::is_same_v<T, bool>) {
          return config.*member ? "1" : "0";
        } else if constexpr (std::is_floating_point_v<T>) {
          char text[32];
          std::snprintf(text, sizeof text, "%.17g", config.*member);
          return text;
        } else {
          return std::to_string(config.*member);
        }
      },
      row.member);
}

GameLimits game_limits(const ServerConfig& config) {
  return {config.max_body_bytes,   config.max_fields,     config.max_field_bytes,
          config.rate_per_code,    config.burst_per_code, config.rate_per_address,
          config.burst_per_address};
}

std::optional<HostPort> parse_host_port(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const auto port = number<std::uint16_t>(text.substr(colon + 1));
  if (!port) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.starts_with('[')) {
    // An IPv6 address keeps its colons inside brackets.
    if (host.size() < 3 || !host.ends_with(']')) return std::nullopt;
    host = host.substr(1, host.size() - 2);
  } else if (host.find_first_of(":[]") != std::string_view::npos) {
    return std::nullopt;  // an IPv6 address without brackets: which colon ends it?
  }
  return HostPort{std::string(host), *port};
}

}  // namespace homerig
