/*
 * Carries out what script commands ask for, on a game session that it starts on demand and closes
 * when the profile folder or server changes. Requests of the game go through tracked_, which can
 * be pointed at the fake or the real client and whose count of open requests drives settle().
 * Failures are thrown as ScriptFailure by fail_script().
 */
#include "app/script_context.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "host/assets.h"
#include "host/game_registry.h"

namespace homerig {

void fail_script(std::string what) { throw ScriptFailure{std::move(what)}; }

std::int32_t parse_int32(const std::string& text, const char* what) {
  char* end = nullptr;
  // strtoll reports overflow only through errno and does not clear it, so an old error would
  // otherwise be taken for this one.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    fail_script(std::string(what) + " must be a 32-bit integer, not \"" + text + "\"");
  return static_cast<std::int32_t>(v);
}

double parse_number(const std::string& text, const char* what) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan" and turns "1e999" into infinity; the isfinite test refuses
  // all three.
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    fail_script(std::string(what) + " must be a number, not \"" + text + "\"");
  return v;
}

ScriptContext::TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "homerig-script-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place. If it fails, path_ stays empty and the destructor
  // removes nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScriptContext::TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Relies on the order of the members: temp_ exists before data_dir_ copies its path, and session_,
// declared later, is destroyed before the folder is removed.
ScriptContext::ScriptContext(const ScriptOptions& options)
    : options_(options),
      services_(platform_.services(&tracked_)),
      data_dir_(options.data_dir.empty() ? temp_.path() : options.data_dir) {
  register_game_components(registry_);
  if (options_.display) options_.display->show_ads(platform_.ads);
}

GameSession& ScriptContext::session() {
  if (!session_) {
    std::string error;
    session_ = GameSession::start(services_, registry_, catalog_, data_dir_, error);
    if (!session_) fail_script(error);
  }
  return *session_;
}

void ScriptContext::end_session() {
  // The session goes first because it was started with pointers to the tracked client and the
  // platform, which are reset only after it has closed.
  session_.reset();
  tracked_.forget();
  // A game started again finds fresh networks; what the last one called stays on record.
  platform_.ads.reset();
}

void ScriptContext::set_data_dir(std::string dir) {
  end_session();
  data_dir_ = std::move(dir);
}

void ScriptContext::set_server(const std::string& target) {
  if (target == "fake") {
    tracked_.retarget(&platform_.http);
    real_server_ = false;
  } else {
    // The real client is made once and kept, even while the script goes back to the fake server.
    if (!curl_) curl_ = std::make_unique<CurlHttpClient>();
    platform_.settings.set(SettingId::ServerBaseUrl, target);
    tracked_.retarget(curl_.get());
    real_server_ = true;
  }
  // The link to the server is part of a session: start the next one on the new client.
  end_session();
}

void ScriptContext::present() {
  if (options_.display && session_) options_.display->present(session_->runtime());
}

void ScriptContext::run_frames(int count, double dt) {
  Runtime& rt = session().runtime();
  for (int i = 0; i < count; ++i) {
    // The clock moves first, so the frame already sees the time it ends at.
    platform_.clock.advance(dt);
    rt.frame(static_cast<float>(dt));
    present();
  }
}

// Frames of 0 s deliver replies and run what they start (a reply may send the next request of its
// flow) without moving the game clock, so periodic flows send nothing new meanwhile.
void ScriptContext::settle(double limit_seconds) {
  Runtime& rt = session().runtime();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (tracked_.in_flight() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::ostringstream os;
      os << tracked_.in_flight() << " request(s) still without an outcome after " << limit_seconds
         << " s";
      fail_script(os.str());
    }
    // Gives a real server's reply time to arrive without spinning; each pass then delivers what
    // has come in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rt.frame(0.0f);
    present();
  }
}

std::string ScriptContext::resolve(const std::string& path) const {
  // For a script scripts/a.hrs, "b.json" becomes scripts/b.json; absolute and empty paths are
  // returned unchanged.
  if (path.empty() || path[0] == '/') return path;
  return (std::filesystem::path(options_.script_path).parent_path() / path).string();
}

ScreenObject& ScriptContext::object(const std::string& id) {
  ScreenObject* o = session().runtime().find(id);
  if (!o) {
    const int index = session().runtime().current_index();
    fail_script("no object \"" + id + "\" on the open screen" +
                (index < 0 ? std::string(" (no screen is open)")
                           : " (screen " + std::to_string(index) + ")"));
  }
  return *o;
}

const Translations& ScriptContext::translations() {
  if (!translations_) {
    // Read into a local first, so a failed load leaves translations_ null and not half filled.
    auto read = std::make_unique<Translations>();
    if (auto e = load_translations(assets_dir() + "/translations", *read)) fail_script(*e);
    translations_ = std::move(read);
  }
  return *translations_;
}

}  // namespace homerig
