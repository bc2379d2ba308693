/*
 * Fills a ServerConfig from a config file and from environment variables. Both loaders hand each
 * name and value to apply_config_setting, which parses, checks the lower bound and stores, so a
 * setting follows the same rules wherever it comes from. A later call overwrites an earlier one,
 * so the order in which the loaders run decides which source wins. Errors come back as text, and
 * no value means success; a loader stops at its first error and leaves the settings it had already
 * applied in place.
 */
#include "app/config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

namespace homerig {
namespace {

// The names here must match the branches of apply_config_setting. A row without a branch is
// refused as unknown as soon as its environment variable is set.
constexpr ConfigSettingDef kDefs[] = {
    {"listen", "127.0.0.1:8080", "address of the game listener, HOST:PORT (port 0: any free port)"},
    {"db", "", "database: sqlite:PATH (postgresql://... in builds with PostgreSQL)"},
    {"admin_listen", "", "address of the admin listener (/healthz, /metrics, /admin); empty: none"},
    {"admin_token", "", "bearer token the admin listener requires; no default"},
    {"threads", "0", "I/O threads; 0: one per hardware thread"},
    {"max_body_bytes", "8192", "largest request body accepted"},
    {"max_fields", "32", "most form fields accepted in one request"},
    {"max_field_bytes", "1024", "longest field name or value accepted, after decoding"},
    {"rate_per_code", "30", "requests per second allowed per player code; 0: no limit"},
    {"burst_per_code", "60", "requests a player code may send at once above its rate"},
    {"rate_per_address", "300", "requests per second allowed per peer address; 0: no limit"},
    {"burst_per_address", "600", "requests a peer address may send at once above its rate"},
    {"request_timeout_seconds", "10", "time a connection has to deliver its request"},
    {"shutdown_grace_seconds", "10", "time in-flight requests get to finish after SIGTERM"},
    {"log_requests", "1", "one log line per request on stderr (1) or none (0)"},
};

// The whole text must be the number: "10s", " 10", "+10" and empty text give nothing, and so does
// a value too large for T. For an unsigned T a minus sign is refused too.
template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The carriage return counts as blank because getline leaves it on lines that end in CR LF.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::span<const ConfigSettingDef> config_setting_defs() { return kDefs; }

// Returns the error text, or nothing when the value was stored. A refused value leaves its field
// as it was.
std::optional<std::string> apply_config_setting(ServerConfig& c, std::string_view name,
                                                std::string_view value) {
  const auto bad = [&] {
    return "bad value '" + std::string(value) + "' for " + std::string(name);
  };
  // The minimum of 1 used for the limits turns down "0", which would refuse every body or field.
  const auto set_size = [&](std::size_t& target, std::size_t min) -> std::optional<std::string> {
    const auto v = number<std::size_t>(value);
    if (!v || *v < min) return bad();
    target = *v;
    return std::nullopt;
  };
  // A signed type parses "-1" without error, so here the minimum is what refuses it.
  const auto set_int = [&](int& target, int min) -> std::optional<std::string> {
    const auto v = number<int>(value);
    if (!v || *v < min) return bad();
    target = *v;
    return std::nullopt;
  };
  // Fractions are accepted: "0.5" is one request every two seconds.
  const auto set_rate = [&](double& target) -> std::optional<std::string> {
    const auto v = number<double>(value);
    if (!v || *v < 0) return bad();
    target = *v;
    return std::nullopt;
  };
  // The comma stores the text and then yields the empty result. The text settings are taken as
  // they come, even when empty.
  if (name == "listen") return c.listen = value, std::nullopt;
  if (name == "db") return c.db = value, std::nullopt;
  if (name == "admin_listen") return c.admin_listen = value, std::nullopt;
  if (name == "admin_token") return c.admin_token = value, std::nullopt;
  if (name == "threads") return set_int(c.threads, 0);
  if (name == "max_body_bytes") return set_size(c.max_body_bytes, 1);
  if (name == "max_fields") return set_size(c.max_fields, 1);
  if (name == "max_field_bytes") return set_size(c.max_field_bytes, 1);
  if (name == "rate_per_code") return set_rate(c.rate_per_code);
  if (name == "burst_per_code") return set_rate(c.burst_per_code);
  if (name == "rate_per_address") return set_rate(c.rate_per_address);
  if (name == "burst_per_address") return set_rate(c.burst_per_address);
  if (name == "request_timeout_seconds") return set_int(c.request_timeout_seconds, 1);
  if (name == "shutdown_grace_seconds") return set_int(c.shutdown_grace_seconds, 0);
  if (name == "log_requests") {
    if (value != "0" && value != "1") return bad();
    c.log_requests = value == "1";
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
    // A comment may follow a setting on its line, so a value in the file cannot contain '#'.
    // Without one, find gives npos and substr keeps the whole line.
    text = trim(text.substr(0, text.find('#')));
    if (text.empty()) continue;
    // The first '=' divides the line, so later ones belong to the value: "db = x?a=b" sets db to
    // "x?a=b".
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
  for (const auto& def : kDefs) {
    std::string variable = "HOMERIG_SERVER_";
    // Lower-case ASCII letters lie 32 above the capitals; underscores pass unchanged. max_fields
    // is read from HOMERIG_SERVER_MAX_FIELDS.
    for (char ch : def.name) variable += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    // An unset variable is skipped, but one set to empty text is applied: it clears a text setting
    // and is an error for a number. Values are not trimmed here as they are in the file.
    if (const char* value = std::getenv(variable.c_str())) {
      if (auto error = apply_config_setting(config, def.name, value))
        return variable + ": " + *error;
    }
  }
  return std::nullopt;
}

std::optional<HostPort> parse_host_port(std::string_view text) {
  // The last colon is used because an IPv6 host has its own: "[::1]:8080" gives host "[::1]",
  // brackets kept, and port 8080. A missing host, as in ":8080", is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  // The 16-bit type sets the upper bound, so 65535 passes and 65536 does not; port 0 is accepted.
  const auto port = number<std::uint16_t>(text.substr(colon + 1));
  if (!port) return std::nullopt;
  return HostPort{std::string(text.substr(0, colon)), *port};
}

}  // namespace homerig
