// homerig-server: the game server. `serve` (the default subcommand) answers the game's requests;
// `admin` runs one operator action on the database.

#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "admin/admin_trail.h"
#include "admin/admin_verbs.h"
#include "config.h"
#include "open_storage.h"
#include "serve.h"

namespace {

using homerig::ServerConfig;

// Takes its lines from the table behind config_settings(), so a row added there shows up in the
// help of serve without a change here.
std::string settings_footer() {
  std::string text =
      "\nSettings (config file keys; environment HOMERIG_SERVER_<KEY>; [SIGHUP]: a running "
      "server takes a new value on SIGHUP):\n";
  for (const auto& row : homerig::config_settings()) {
    text += "  " + std::string(row.name) + " (default '" + std::string(row.default_value) +
            "'): " + std::string(row.description) + (row.reloads ? " [SIGHUP]" : "") + "\n";
  }
  return text;
}

// Who runs an admin verb from the command line, for its trail: the user (and who became them
// through sudo) and the machine.
std::string command_line_origin() {
  std::string user;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) {
    user = pw->pw_name;
  } else {
    user = "uid " + std::to_string(::geteuid());
  }
  if (const char* sudo = std::getenv("SUDO_USER"); sudo != nullptr && *sudo != '\0') {
    user += " (sudo from " + std::string(sudo) + ")";
  }
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return user + "@" + (host[0] != '\0' ? host : "unknown");
}

// Turns the error that load_settings returns into a message on stderr and false, which both
// subcommands answer with exit code 2.
bool settings_loaded(ServerConfig& config, const homerig::SettingSources& sources) {
  if (auto error = homerig::load_settings(config, sources)) {
    std::fprintf(stderr, "homerig-server: %s\n", error->c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file size limit (LimitFSIZE=, ulimit -f) a write past it would end the process; with
  // the signal ignored it fails with EFBIG, and the request or verb that made it fails alone.
  std::signal(SIGXFSZ, SIG_IGN);
  // serve is the default: a first argument that is an option other than --help or --version means
  // serve.
  std::vector<std::string> args(argv, argv + argc);
  if (args.size() == 1 || (args[1].starts_with("-") && args[1] != "--help" && args[1] != "-h" &&
                           args[1] != "--version")) {
    args.insert(args.begin() + 1, "serve");
  }

  CLI::App app{"homerig-server: the game server of homerig"};
  app.set_version_flag("--version", "homerig-server " HOMERIG_VERSION);
  app.require_subcommand(1);

  std::string config_file, listen, db, admin_listen, web_root;
  auto* serve = app.add_subcommand("serve", "answer the game's requests (the default)");
  serve->add_option("--listen", listen, "game listener HOST:PORT (port 0 picks a free one)");
  serve->add_option("--db", db, "database: sqlite:PATH or postgresql://...");
  serve->add_option("--admin-listen", admin_listen, "admin listener HOST:PORT (needs admin_token)");
  serve->add_option("--config", config_file, "config file of name = value lines");
  serve->add_option("--web-root", web_root, "folder of the browser game, served at / (web_root)");
  bool init = false;
  serve->add_flag("--init", init, "create the database when it does not exist (else: refuse)");
  serve->footer(settings_footer());

  std::string admin_config, admin_db;
  std::vector<std::string> words;
  auto* admin = app.add_subcommand("admin", "run one operator action on the database");
  admin->add_option("--db", admin_db, "database: sqlite:PATH or postgresql://...");
  admin->add_option("--config", admin_config, "config file (for its db setting)");
  admin->add_option("verb", words, "the action and its arguments")->required();
  admin->prefix_command();  // VERB and its words are taken as they are, options included
  admin->footer(
      "\nVerbs:\n" + std::string(homerig::admin_usage()) +
      "\nEvery verb is kept in the database's trail of admin actions (the console's audit "
      "page) and logged as one line on stderr, or in log_file when it is set.\n");

  std::vector<char*> raw;
  for (auto& a : args) raw.push_back(a.data());
  try {
    app.parse(static_cast<int>(raw.size()), raw.data());
  } catch (const CLI::ParseError& e) {
    // --help and --version exit 0; every mistake on the command line is a usage error, 2.
    return app.exit(e) == 0 ? 0 : 2;
  }

  ServerConfig config;
  if (serve->parsed()) {
    homerig::SettingSources sources{config_file, {}};
    for (const auto& [name, value] : {std::pair{"listen", listen},
                                      {"db", db},
                                      {"admin_listen", admin_listen},
                                      {"web_root", web_root}}) {
      if (!value.empty()) sources.command_line.emplace_back(name, value);
    }
    if (!settings_loaded(config, sources)) return 2;
    return homerig::run_serve(config, sources,
                              init ? homerig::IfMissing::Create : homerig::IfMissing::Refuse);
  }

  homerig::SettingSources sources{admin_config, {}};
  if (!admin_db.empty()) sources.command_line.emplace_back("db", admin_db);
  if (!settings_loaded(config, sources)) return 2;
  if (config.db.empty()) {
    std::fprintf(stderr, "homerig-server admin: no database given (--db sqlite:PATH)\n");
    return 2;
  }
  for (const auto& extra : admin->remaining()) words.push_back(extra);
  // Only `init` makes a new database; any other verb on a path with none is a mistyped path.
  const bool init_verb = words.size() == 1 && words[0] == "init";
  std::string error;
  auto storage = homerig::open_storage(
      config.db, error, init_verb ? homerig::IfMissing::Create : homerig::IfMissing::Refuse,
      homerig::StorageOptions{config.db_pool_size, config.group_commit_max});
  if (!storage) {
    std::fprintf(stderr, "homerig-server admin: %s\n", error.c_str());
    return 1;
  }
  // The verb's log line goes where the server's log goes (log_file, else stderr).
  const auto log = homerig::LogFile::open(config.log_file, error);
  if (!log) {
    std::fprintf(stderr, "homerig-server admin: %s\n", error.c_str());
    return 1;
  }
  homerig::AdminTrail trail(*storage, log->sink());
  const auto result = trail.run(words, {homerig::kFromCommandLine, command_line_origin()});
  std::fputs(result.text.c_str(), result.ok ? stdout : stderr);
  return result.ok ? 0 : result.storage_failed ? 1 : 2;
}
