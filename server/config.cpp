/*
 * Turns text from several sources into the server's settings, and back into text. One table gives
 * each setting its name, default, range and the member it fills, and apply() converts the text by
 * that member's type. The constructor fills in the defaults; load_settings() then lays the config
 * file, the environment and the command line over them in that order and stops at the first error.
 * A new setting needs a row in the table to be reachable from those sources. The HOST:PORT parser
 * at the end stands apart from the table.
 */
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

// For rows whose upper limit is just what the member's type can hold. A number too large for the
// type is refused while it is parsed, before the range is looked at.
constexpr double kNoMax = std::numeric_limits<double>::infinity();

using C = ServerConfig;

// Parses the list only to learn whether it is well formed; the result is dropped and the setting
// itself stays text.
std::optional<std::string> check_trusted_proxies(std::string_view text) {
  std::string error;
  if (!TrustedProxies::parse(text, error)) return error;
  return std::nullopt;
}

// The member a row sets: one of the settings' own (of_config), or of one of their parts.
template <auto Member>
auto& of_config(C& c) {
  // Each member gets a function of its own that returns a reference to it, so a row can name its
  // target without an object at hand.
  return c.*Member;
}
template <auto Member>
auto& of_game(C& c) {
  // A pointer to a member of GameLimits cannot be applied to ServerConfig directly, so the step
  // through c.game is made here; of_session does the same for its part.
  return c.game.*Member;
}
template <auto Member>
auto& of_session(C& c) {
  return c.session.*Member;
}

// Names must be unique, since the lookup stops at the first match, and lower case, since the
// environment's names are made from them. The two numbers are the lowest and highest value
// allowed; text rows carry 0, 0, which apply() does not read. Defaults are written as text because
// they take the same way in as an operator's value.
constexpr ConfigSetting kSettings[] = {
    {"listen", "127.0.0.1:8080", 0, 0,
     "address of the game listener, HOST:PORT (port 0: any free port)", &of_config<&C::listen>},
    {"db", "", 0, 0, "database: sqlite:PATH or postgresql://... (builds with PostgreSQL)",
     &of_config<&C::db>},
    {"db_pool_size", "8", 1, 1000,
     "database connections: PostgreSQL, at most (a transaction past them waits for one); "
     "SQLite, the readers beside the one writer",
     &of_config<&C::db_pool_size>},
    {"group_commit_max", "64", 1, 10000,
     "write transactions that arrive while one commits are committed together, up to this many "
     "(PostgreSQL: at most 60); 1: each alone",
     &of_config<&C::group_commit_max>},
    {"admin_listen", "", 0, 0,
     "address of the admin listener (/healthz, /metrics, /admin); empty: none",
     &of_config<&C::admin_listen>},
    {"admin_token", "", 0, 0, "bearer token the admin listener requires; no default",
     &of_config<&C::admin_token>, true},
    {"threads", "0", 0, kNoMax,
     "I/O threads; 0: one per processor the server may run on, and one more",
     &of_config<&C::threads>},
    {"max_body_bytes", "8192", 1, kNoMax, "largest request body accepted",
     &of_session<&SessionLimits::max_body_bytes>},
    {"max_fields", "32", 1, kNoMax, "most form fields accepted in one request",
     &of_game<&GameLimits::max_fields>, true},
    {"max_field_bytes", "1024", 1, kNoMax, "longest field name or value accepted, after decoding",
     &of_game<&GameLimits::max_field_bytes>, true},
    {"rate_per_code", "30", 0, kNoMax,
     "requests per second allowed per player code from its own install; 0: no limit",
     &of_game<&GameLimits::rate_per_code>, true},
    {"burst_per_code", "60", 0, kNoMax, "requests a player code may send at once above its rate",
     &of_game<&GameLimits::burst_per_code>, true},
    {"rate_per_address", "300", 0, kNoMax,
     "requests per second allowed per peer address; 0: no limit",
     &of_game<&GameLimits::rate_per_address>, true},
    {"burst_per_address", "600", 0, kNoMax,
     "requests a peer address may send at once above its rate",
     &of_game<&GameLimits::burst_per_address>, true},
    {"request_timeout_seconds", "10", 1, kNoMax, "time a connection has to deliver its request",
     &of_session<&SessionLimits::timeout>},
    {"idle_timeout_seconds", "10", 1, kNoMax,
     "time a kept-alive connection may wait for its next request",
     &of_session<&SessionLimits::idle_timeout>},
    {"max_connections", "0", 0, kNoMax,
     "connections open at once, both listeners; a new one past it closes the one idle the "
     "longest; 0: the descriptor limit less a reserve",
     &of_config<&C::max_connections>},
    {"drain_seconds", "0", 0, kNoMax,
     "after SIGTERM, time the server goes on answering, with /readyz 503 and every connection "
     "closed after its answer, so that a balancer moves the players elsewhere first",
     &of_config<&C::drain_seconds>},
    {"shutdown_grace_seconds", "10", 0, kNoMax,
     "time in-flight requests get to finish after SIGTERM (after the drain)",
     &of_config<&C::shutdown_grace_seconds>},
    {"log_requests", "1", 0, 1, "one log line per request (1) or only errors (0)",
     &of_config<&C::log_requests>, true},
    {"log_file", "", 0, 0,
     "file the log is appended to, opened again on SIGHUP (after logrotate); empty: stderr",
     &of_config<&C::log_file>, true},
    {"trusted_proxies", "", 0, 0,
     "balancers whose X-Forwarded-For header names the client: addresses and networks, "
     "\"10.0.0.0/8, ::1\"; empty: the header is ignored",
     &of_config<&C::trusted_proxies>, true, check_trusted_proxies},
    {"web_root", "", 0, 0,
     "folder of the browser game served at / of the game port (GET and HEAD); empty: none",
     &of_config<&C::web_root>},
    {"console_dir", "", 0, 0,
     "folder of the operator's console page (on the admin listener, /console/); empty: the one "
     "installed with the server",
     &of_config<&C::console_dir>},
    {"console_economy_seconds", "300", 10, kNoMax,
     "the console's economy figures, which read every player, are read again when older than "
     "this",
     &of_config<&C::console_economy_seconds>},
};

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number. std::from_chars stops at the first character that does not
  // fit, so "10s" parses as 10 but ends early and is refused, as are empty text, a leading blank
  // and a value too large for T.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trim(std::string_view text) {
  // The carriage return counts as blank, so a file with Windows line ends reads the same.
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
        auto& value = member(config);
        using T = std::remove_reference_t<decltype(value)>;
        // The branches must be "if constexpr": the lambda is compiled once for each member type,
        // and assigning text to a number, for one, would not compile.
        if constexpr (std::is_same_v<T, std::string>) {
          if (row.check != nullptr) {
            // The check comes before the assignment, so a refused text leaves the old value in
            // place.
            if (auto problem = row.check(text)) {
              why = *problem;
              return false;
            }
          }
          value = text;
          return true;
        } else if constexpr (std::is_same_v<T, bool>) {
          if (text != "0" && text != "1") return false;
          value = text == "1";
          return true;
        } else if constexpr (std::is_same_v<T, std::chrono::seconds>) {
          // Whole seconds only: "1.5" stops at the point and is refused.
          const auto v = number<std::chrono::seconds::rep>(text);
          if (!v || !in_range(static_cast<double>(*v))) return false;
          value = std::chrono::seconds(*v);
          return true;
        } else {
          // Parsed as the member's own type, so an unsigned member refuses "-1" here and an int
          // refuses a number past its range. The cast below is just for comparing with the row's
          // limits.
          const auto v = number<T>(text);
          if (!v || !in_range(static_cast<double>(*v))) return false;
          value = *v;
          return true;
        }
      },
      row.member);
}

}  // namespace

ServerConfig::ServerConfig() {
  // The table is the one source of defaults, so a default is changed there and not in the struct.
  // Each goes through the same parsing and range check as an operator's value, which is why a bad
  // one trips the assertion as soon as a config is built.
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
      // The refused value is repeated in the message. A text setting without a check accepts
      // whatever it is given, so admin_token does not get here; giving that row a check would put
      // the token into error texts.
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
  // Lines are applied as they are read, so when one fails, the settings from the lines above it
  // are already in config.
  for (int number_of_line = 1; std::getline(in, line); ++number_of_line) {
    std::string_view text = line;
    // The comment is cut off before the line is split, so a value cannot contain '#'. "threads = 4
    // # few" becomes "threads = 4", and a line with just a comment becomes empty and is skipped.
    text = trim(text.substr(0, text.find('#')));
    if (text.empty()) continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
      return path + ":" + std::to_string(number_of_line) + ": expected name = value";
    }
    // Split at the first '=', so the value may hold more of them. Nothing after it means an empty
    // value, which clears a text setting without a check and is refused for a number.
    if (auto error = apply_config_setting(config, trim(text.substr(0, equals)),
                                          trim(text.substr(equals + 1)))) {
      return path + ":" + std::to_string(number_of_line) + ": " + *error;
    }
  }
  return std::nullopt;
}

std::optional<std::string> apply_config_environment(ServerConfig& config) {
  // Goes through the table rather than the environment, so a variable whose name matches no
  // setting goes unnoticed.
  for (const auto& row : kSettings) {
    std::string variable = "HOMERIG_SERVER_";
    // In ASCII a capital is 32 below its small letter; other characters stay as they are.
    // max_fields is looked up as HOMERIG_SERVER_MAX_FIELDS.
    for (char ch : row.name) variable += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    // A variable that is set but empty is not null, so it is applied as an empty value and
    // overrides the config file.
    if (const char* value = std::getenv(variable.c_str())) {
      if (auto error = apply_config_setting(config, row.name, value))
        return variable + ": " + *error;
    }
  }
  return std::nullopt;
}

// The order of the three steps is what decides which source wins. On an error, config keeps what
// was applied up to that point, so it should not be used as a complete set.
std::optional<std::string> load_settings(ServerConfig& config, const SettingSources& sources) {
  if (!sources.config_file.empty()) {
    if (auto error = load_config_file(config, sources.config_file)) return error;
  }
  if (auto error = apply_config_environment(config)) return error;
  // Applied in the order given, so the last one counts when a name is repeated.
  for (const auto& [name, value] : sources.command_line) {
    if (auto error = apply_config_setting(config, name, value)) return "--" + name + ": " + *error;
  }
  return std::nullopt;
}

std::string setting_value(const ServerConfig& config, const ConfigSetting& row) {
  ServerConfig read = config;  // the rows give their members to change
  // The return type is spelled out because the branches give a string, a literal and a character
  // array, which would not agree on one type by themselves.
  return std::visit(
      [&](auto member) -> std::string {
        const auto& value = member(read);
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, bool>) {
          return value ? "1" : "0";
        } else if constexpr (std::is_same_v<T, std::chrono::seconds>) {
          // The bare count, without a unit, which is the form apply() reads.
          return std::to_string(value.count());
        } else if constexpr (std::is_floating_point_v<T>) {
          char text[32];
          // 17 significant digits are enough for a double to read back as the same value. 30 still
          // prints as "30", while 0.1 prints as "0.10000000000000001".
          std::snprintf(text, sizeof text, "%.17g", value);
          return text;
        } else {
          return std::to_string(value);
        }
      },
      row.member);
}

std::optional<HostPort> parse_host_port(std::string_view text) {
  // The last colon separates the port, so "[::1]:8080" splits into "[::1]" and 8080. Text with no
  // colon, or with nothing before it, is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  // A 16-bit type sets the upper limit: "70000" does not fit and is refused, as is an empty port.
  // Port 0 passes.
  const auto port = number<std::uint16_t>(text.substr(colon + 1));
  if (!port) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  if (host.starts_with('[')) {
    // An IPv6 address keeps its colons inside brackets.
    if (host.size() < 3 || !host.ends_with(']')) return std::nullopt;
    // The host is returned without its brackets, "::1" for "[::1]"; the size check above has
    // already refused an empty "[]".
    host = host.substr(1, host.size() - 2);
  } else if (host.find_first_of(":[]") != std::string_view::npos) {
    return std::nullopt;  // an IPv6 address without brackets: which colon ends it?
  }
  return HostPort{std::string(host), *port};
}

}  // namespace homerig
