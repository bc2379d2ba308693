#pragma once
// What the commands of a script act on: the headless platform, the screens, the fake or real
// server, and the game itself, started by the first command that needs it.

#include <cstdint>
#include <memory>
#include <string>

#include "app/script_runner.h"
#include "app/tracked_http.h"
#include "engine/screen_loader.h"
#include "engine/translation.h"
#include "host/game_session.h"
#include "host/headless_platform.h"
#include "platform/curl/curl_http_client.h"

namespace homerig {

// A failed command: thrown by the commands and the helpers below, caught by the runner, which
// ends the script with `what`. It never leaves run_script().
struct ScriptFailure {
  std::string what;
};

[[noreturn]] void fail_script(std::string what);

// The argument as a number; fails naming it `what` when it is not one.
std::int32_t parse_int32(const std::string& text, const char* what);
double parse_number(const std::string& text, const char* what);

class ScriptContext {
 public:
  // `options` must outlive the context.
  explicit ScriptContext(const ScriptOptions& options);
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  const ScriptOptions& options() const { return options_; }
  Registry& registry() { return registry_; }
  ScreenCatalog& catalog() { return catalog_; }
  // The clock, locale, random source, log, animator and fake server the game runs on.
  HeadlessPlatform& platform() { return platform_; }

  // The running game; starts it from the profile folder when none runs, and fails when the
  // profile cannot open.
  GameSession& session();
  // The running game, or nullptr: for looking without starting one.
  GameSession* running() { return session_.get(); }
  // Closes the game as a player would; the next session() starts it again from disk.
  void end_session();
  void set_data_dir(std::string dir);

  // "fake" for the scripted server, else the base URL of a real one; ends the running game.
  void set_server(const std::string& target);
  bool real_server() const { return real_server_; }

  // Draws the open screen when the script runs in a window.
  void present();
  // `count` frames of `dt` seconds each, the clock moved on before each.
  void run_frames(int count, double dt);
  // Frames of 0 s until no request waits for its outcome; fails after `limit_seconds` of real time.
  void settle(double limit_seconds);

  // A relative path is taken from the script's folder.
  std::string resolve(const std::string& path) const;
  // The object of the open screen; fails when there is none of that id.
  ScreenObject& object(const std::string& id);
  // The game's catalogues (assets/translations), read at the first call; fails naming the line
  // of a catalogue that cannot be read.
  const Translations& translations();

 private:
  class TempDir {
   public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

   private:
    std::string path_;
  };

  const ScriptOptions& options_;
  Registry registry_;
  ScreenCatalog catalog_;
  HeadlessPlatform platform_;
  std::unique_ptr<CurlHttpClient> curl_;  // made when a script first names a real server
  TrackedHttp tracked_{&platform_.http};
  HostServices services_;
  TempDir temp_;
  std::string data_dir_;
  bool real_server_ = false;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<Translations> translations_;
};

}  // namespace homerig
