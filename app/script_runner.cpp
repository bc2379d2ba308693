#include "app/script_runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/screen_narrator.h"
#include "app/script_text.h"
#include "app/tracked_http.h"
#include "host/game_registry.h"
#include "host/game_session.h"
#include "host/headless_platform.h"
#include "platform/curl/curl_http_client.h"
#include "wire/form_codec.h"

namespace homerig {

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "homerig-script-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Thrown inside the runner only, caught in run(): a failed command ends the script.
struct Failure {
  std::string what;
};

[[noreturn]] void fail(std::string what) { throw Failure{std::move(what)}; }

std::int32_t parse_int32(const std::string& text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
    fail(std::string(what) + " must be a 32-bit integer, not \"" + text + "\"");
  return static_cast<std::int32_t>(v);
}

double parse_number(const std::string& text, const char* what) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    fail(std::string(what) + " must be a number, not \"" + text + "\"");
  return v;
}

std::string show_form(const Form& form) {
  std::string out;
  for (const FormField& f : form) {
    if (!out.empty()) out += '&';
    out += f.name + "=" + f.value;
  }
  return out;
}

class Runner {
 public:
  explicit Runner(const ScriptOptions& options)
      : options_(options), services_(platform_.services(&tracked_)) {
    register_game_components(registry_);
  }

  int run();

 private:
  void load_built_in_screens();
  void command(const CommandLine& c);
  GameSession& session();
  void end_session() {
    session_.reset();
    tracked_.forget();
  }
  void present() {
    if (options_.display && session_) options_.display->present(session_->runtime());
  }
  void run_frames(int count, double dt);
  void settle(double limit_seconds);
  std::string resolve(const std::string& path) const;
  void set_server(const std::string& target);
  ScreenObject& object(const std::string& id);

  const ScriptOptions& options_;
  Registry registry_;
  ScreenCatalog catalog_;
  HeadlessPlatform platform_;
  Settings& settings_ = platform_.settings;
  ManualClock& clock_ = platform_.clock;
  FixedLocale& locale_ = platform_.locale;
  SeededRandom& rng_ = platform_.rng;
  MemoryLog& log_ = platform_.log;
  RecordingAnimator& animator_ = platform_.animator;
  ScriptedHttp& fake_ = platform_.http;
  std::unique_ptr<CurlHttpClient> curl_;
  TrackedHttp tracked_{&fake_};
  HostServices services_;
  TempDir temp_;
  std::string data_dir_;
  bool real_server_ = false;
  std::unique_ptr<GameSession> session_;
  ScreenNarrator narrator_;
};

std::string Runner::resolve(const std::string& path) const {
  if (path.empty() || path[0] == '/') return path;
  return (std::filesystem::path(options_.script_path).parent_path() / path).string();
}

GameSession& Runner::session() {
  if (!session_) {
    std::string error;
    session_ = GameSession::start(services_, registry_, catalog_, data_dir_, error);
    if (!session_) fail(error);
  }
  return *session_;
}

void Runner::run_frames(int count, double dt) {
  Runtime& rt = session().runtime();
  for (int i = 0; i < count; ++i) {
    clock_.advance(dt);
    rt.frame(static_cast<float>(dt));
    present();
  }
}

// Frames of 0 s deliver replies and run what they start (a reply may send the next request of its
// flow) without moving the game clock, so periodic flows send nothing new meanwhile.
void Runner::settle(double limit_seconds) {
  Runtime& rt = session().runtime();
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  while (tracked_.in_flight() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::ostringstream os;
      os << tracked_.in_flight() << " request(s) still without an outcome after " << limit_seconds
         << " s";
      fail(os.str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rt.frame(0.0f);
    present();
  }
}

void Runner::set_server(const std::string& target) {
  if (target == "fake") {
    tracked_.retarget(&fake_);
    real_server_ = false;
  } else {
    if (!curl_) curl_ = std::make_unique<CurlHttpClient>();
    settings_.set("server_base_url", target);
    tracked_.retarget(curl_.get());
    real_server_ = true;
  }
  // The link to the server is part of a session: start the next one on the new client.
  end_session();
}

ScreenObject& Runner::object(const std::string& id) {
  ScreenObject* o = session().runtime().find(id);
  if (!o) {
    const int index = session().runtime().current_index();
    fail("no object \"" + id + "\" on the open screen" +
         (index < 0 ? std::string(" (no screen is open)")
                    : " (screen " + std::to_string(index) + ")"));
  }
  return *o;
}

void Runner::command(const CommandLine& c) {
  const std::vector<std::string>& w = c.words;
  const std::string& cmd = w[0];
  auto need = [&](std::size_t n) {
    if (w.size() < n + 1) fail("needs " + std::to_string(n) + " argument(s)");
  };
  if (cmd == "screens") {
    need(1);
    if (auto e = catalog_.load_file(resolve(c.after(0)), registry_)) fail(*e);
  } else if (cmd == "data-dir") {
    need(1);
    end_session();
    data_dir_ = resolve(c.after(0));
  } else if (cmd == "locale") {
    need(1);
    if (w[1] == "dot") {
      locale_.set('.');
      clock_.set_day_first_text(false);
    } else if (w[1] == "comma") {
      locale_.set(',');
      clock_.set_day_first_text(true);
    } else {
      fail("locale must be dot or comma");
    }
  } else if (cmd == "seed") {
    need(1);
    rng_.seed(static_cast<std::uint32_t>(parse_int32(w[1], "seed")));
  } else if (cmd == "setting") {
    need(2);
    const std::string value = c.after(1);
    if (w[1] == "server_base_url" && real_server_) end_session();
    if (!settings_.set(w[1], value)) fail("unknown setting \"" + w[1] + "\"");
  } else if (cmd == "clock") {
    CivilTime t;
    if (!parse_civil_time(c.after(0), t)) fail("clock needs YYYY-MM-DD HH:MM:SS");
    clock_.set(t);
  } else if (cmd == "server") {
    need(1);
    set_server(w[1]);
  } else if (cmd == "open") {
    need(1);
    if (auto e = session().runtime().open(parse_int32(w[1], "INDEX"))) fail(*e);
    present();
  } else if (cmd == "frames") {
    need(2);
    const int n = parse_int32(w[1], "N");
    const double dt = parse_number(w[2], "DT");
    if (n < 0 || dt < 0) fail("N and DT must not be negative");
    run_frames(n, dt);
  } else if (cmd == "advance") {
    need(1);
    const double total = parse_number(w[1], "SECONDS");
    const double dt = 1.0 / 60.0;
    // Whole frames until the time has passed; the half-frame slack absorbs rounding of the sum.
    const long frames = std::lround(std::ceil(total / dt - 1e-6));
    run_frames(static_cast<int>(frames), dt);
  } else if (cmd == "settle") {
    const double limit = w.size() > 1 ? parse_number(w[1], "SECONDS") : 10.0;
    if (limit <= 0) fail("SECONDS must be more than 0");
    settle(limit);
  } else if (cmd == "tap") {
    need(1);
    if (auto e = session().runtime().tap(w[1])) fail(*e);
    present();
  } else if (cmd == "type") {
    need(1);
    std::string text = c.after(1);
    if (auto e = session().runtime().edit(w[1], text)) fail(*e);
    present();
  } else if (cmd == "reply" || cmd == "fail") {
    need(1);
    if (cmd == "fail") {
      fake_.fail(w[1], c.after(1));
    } else if (w.size() >= 4 && w[2] == "status") {
      fake_.reply(w[1], c.after(3), parse_int32(w[3], "status"));
    } else {
      fake_.reply(w[1], c.after(1));
    }
  } else if (cmd == "store" && w.size() >= 2 && w[1] == "set") {
    need(4);
    PrefStore& st = session().store();
    const std::string value = c.after(3);
    if (w[3] == "int")
      st.WriteInt(w[2], parse_int32(value, "VALUE"));
    else if (w[3] == "float")
      st.WriteFloat(w[2], static_cast<float>(parse_number(value, "VALUE")));
    else if (w[3] == "text")
      st.WriteString(w[2], value);
    else
      fail("type must be int, float or text");
    st.end_frame();
  } else if (cmd == "expect") {
    need(1);
    const std::string& what = w[1];
    if (what == "store") {
      need(4);
      PrefStore& st = session().store();
      const std::string value = c.after(3);
      if (w[3] == "int") {
        const std::int32_t want = parse_int32(value, "VALUE");
        if (st.ReadInt(w[2]) != want) fail("found " + std::to_string(st.ReadInt(w[2])));
      } else if (w[3] == "float") {
        const float want = static_cast<float>(parse_number(value, "VALUE"));
        const float got = st.ReadFloat(w[2]);
        if (!(got == want)) {
          std::ostringstream os;
          os.precision(9);
          os << "found " << got;
          fail(os.str());
        }
      } else if (w[3] == "text") {
        if (st.ReadString(w[2]) != value) fail("found \"" + st.ReadString(w[2]) + "\"");
      } else {
        fail("type must be int, float or text");
      }
    } else if (what == "text") {
      need(2);
      const std::string want = c.after(2);
      ScreenObject& o = object(w[2]);
      if (o.text() != want) fail("found \"" + o.text() + "\"");
    } else if (what == "shown" || what == "hidden") {
      need(2);
      ScreenObject& o = object(w[2]);
      if (o.shown() != (what == "shown"))
        fail(std::string("found it ") + (o.shown() ? "shown" : "hidden"));
    } else if (what == "enabled" || what == "disabled") {
      need(2);
      ScreenObject& o = object(w[2]);
      if (o.enabled() != (what == "enabled"))
        fail(std::string("found it ") + (o.enabled() ? "enabled" : "disabled"));
    } else if (what == "screen") {
      need(2);
      const int want = parse_int32(w[2], "INDEX");
      const int got = session().runtime().current_index();
      if (got != want) fail("found screen " + std::to_string(got));
    } else if (what == "sent") {
      need(3);
      const std::string body = c.after(2);
      if (body == "none") {
        if (const auto* s = fake_.take_unchecked(w[2]))
          fail("found a request: " + show_form(s->fields));
        return;
      }
      const auto want = decode_form(body, FormLimits{100000, 1 << 20});
      if (!want) fail("BODY is not a form body");
      const auto* s = fake_.take_unchecked(w[2]);
      if (!s) fail("no unchecked request to " + w[2]);
      if (s->fields != *want) fail("found " + show_form(s->fields));
    } else if (what == "played") {
      need(3);
      std::string last = "none";
      for (const auto& [object_id, clip] : animator_.played())
        if (object_id == w[2]) last = clip;
      if (last != w[3]) fail("the last clip played on \"" + w[2] + "\" is " + last);
    } else if (what == "log") {
      const std::string want = c.after(1);
      if (!log_.has(want)) {
        std::string lines;
        for (const auto& l : log_.lines()) lines += "\n    " + l;
        fail("the log has no such line; it holds:" +
             (lines.empty() ? std::string(" nothing") : lines));
      }
    } else {
      fail("unknown expectation \"" + what + "\"");
    }
  } else if (cmd == "screenshot") {
    need(1);
    if (options_.display) {
      if (auto e = options_.display->screenshot(session().runtime(), resolve(c.after(0)))) fail(*e);
    }
  } else if (cmd == "restart") {
    end_session();
    session();
  } else {
    fail("unknown command");
  }
}

void Runner::load_built_in_screens() {
  std::vector<std::string> dirs = options_.screen_dirs;
  if (dirs.empty()) dirs.push_back(std::string(HOMERIG_ASSETS_DIR) + "/screens");
  for (const std::string& dir : dirs) {
    if (!std::filesystem::exists(dir)) continue;
    if (auto e = catalog_.load_dir(dir, registry_)) fail(*e);
  }
}

int Runner::run() {
  std::ifstream in(options_.script_path);
  if (!in) {
    std::cerr << options_.script_path << ": cannot open the script\n";
    return 1;
  }
  data_dir_ = options_.data_dir.empty() ? temp_.path() : options_.data_dir;
  try {
    if (!options_.config_path.empty())
      if (auto e = settings_.load_file(options_.config_path)) fail(*e);
    for (const auto& [name, value] : options_.settings)
      if (!settings_.set(name, value)) fail("unknown setting \"" + name + "\"");
    load_built_in_screens();
  } catch (const Failure& f) {
    std::cerr << f.what << "\n";
    return 1;
  }
  std::string line;
  int number = 0;
  int commands = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CommandLine c;
    if (!parse_command_line(line, c)) continue;
    try {
      command(c);
      ++commands;
    } catch (const Failure& f) {
      std::cerr << options_.script_path << ":" << number << ": " << trim(line) << ": " << f.what
                << "\n";
      return 1;
    }
    if (options_.verbose) {
      std::cerr << number << ": " << trim(line) << "\n";
      if (session_) narrator_.tell(session_->runtime(), std::cerr);
    }
  }
  end_session();
  std::cout << "script passed: " << commands << " commands\n";
  return 0;
}

}  // namespace

int run_script(const ScriptOptions& options) {
  Runner runner(options);
  return runner.run();
}

}  // namespace homerig
