#pragma once
// `homerig-server serve`: open the database, listen, answer until SIGTERM or SIGINT, then stop
// accepting, let in-flight requests finish (up to the grace time) and close the database. SIGHUP
// opens the log again and reads the settings again from `sources` (see reload.h).

#include "config.h"
#include "open_storage.h"

namespace homerig {

// Returns the process exit code; prints "listening on HOST:PORT" on stdout first, errors on stderr.
// if_missing: whether a database that does not exist yet is created (--init) or refused.
int run_serve(const ServerConfig& config, const SettingSources& sources, IfMissing if_missing);

}  // namespace homerig
