/*
 * Keeps running_ as the record of the settings in force and compares each freshly read set with
 * it. A reload reads into a separate ServerConfig, reopens the log, and copies over only the
 * changed rows marked as reloading; apply() then hands the result to the services.
 */
#include "reload.h"

#include <string>
#include <vector>

namespace homerig {

SettingsReload::SettingsReload(ServerConfig running, SettingSources sources, LogFile& log,
                               GameService& game, AdminService* admin)
    : running_(std::move(running)),
      sources_(std::move(sources)),
      log_(log),
      game_(game),
      admin_(admin) {
  // Reads the member: the parameter running has been moved from by now.
  apply(running_);
}

void SettingsReload::apply(const ServerConfig& settings) {
  game_.set_limits(settings.game);
  game_.set_log_requests(settings.log_requests);
  // The settings table checked the list already.
  std::string proxies_error;
  // A list that does not parse yields an empty TrustedProxies here, not an error.
  game_.set_trusted_proxies(
      TrustedProxies::parse(settings.trusted_proxies, proxies_error).value_or(TrustedProxies{}));
  if (admin_ != nullptr) admin_->set_token(settings.admin_token);
}

void SettingsReload::reload() {
  ServerConfig fresh;
  const auto error = load_settings(fresh, sources_);
  // The log first, and even when the settings cannot be read: logrotate relies on it.
  const std::string& log_path = error ? running_.log_file : fresh.log_file;
  if (auto log_error = log_.reopen(log_path)) {
    log_.write(LogLevel::Error,
               "msg=" + quoted("reload: " + *log_error + "; the log stays where it was"));
  }
  if (error) {
    log_.write(LogLevel::Error, "msg=" + quoted("reload: " + *error + "; no setting changed"));
    return;
  }
  // Checked before the loop touches running_, so a refused reload leaves the token and the other
  // settings as they were.
  if (admin_ != nullptr && fresh.admin_token.empty()) {
    log_.write(LogLevel::Error,
               "msg=" + quoted("reload: admin_token is empty but the admin listener is open; no "
                               "setting changed"));
    return;
  }
  std::string applied, waiting;
  for (const ConfigSetting& row : config_settings()) {
    const std::string value = setting_value(fresh, row);
    if (value == setting_value(running_, row)) continue;
    if (!row.reloads) {
      // running_ keeps the old value, so a later reload finds the same difference and reports it
      // again until the source is changed back or the server restarts.
      waiting += (waiting.empty() ? "" : ",") + std::string(row.name);
      continue;
    }
    // Both lists carry names only, which keeps values such as the admin token out of these log
    // lines.
    applied += (applied.empty() ? "" : ",") + std::string(row.name);
    apply_config_setting(running_, row.name, value);
  }
  apply(running_);
  log_.write(LogLevel::Info, "msg=\"reloaded\" changed=" + quoted(applied));
  if (!waiting.empty()) {
    log_.write(LogLevel::Warning,
               "msg=\"changed settings wait for the next start\" settings=" + quoted(waiting));
  }
}

}  // namespace homerig
