#pragma once
// What SIGHUP does to a running server: the log file is opened again by its name (so logrotate
// can move it away), and the settings are read again from their sources. The settings the table
// marks as reloading take their new values at once; a change to any other is logged as waiting
// for the next start. A source with an error changes no setting.

#include "admin/admin_service.h"
#include "config.h"
#include "service/game_service.h"
#include "service/log_sink.h"

namespace homerig {

class SettingsReload {
 public:
  // running: the settings the server started with, given to game and admin here, before either
  // answers. log, game and admin (nullptr: no admin listener) must outlive this.
  SettingsReload(ServerConfig running, SettingSources sources, LogFile& log, GameService& game,
                 AdminService* admin);

  // Runs one reload and logs what it did. Call from one thread at a time.
  void reload();

 private:
  // Hands the settings that reload to the services.
  void apply(const ServerConfig& settings);

  ServerConfig running_;
  const SettingSources sources_;
  LogFile& log_;
  GameService& game_;
  AdminService* admin_;
};

}  // namespace homerig
