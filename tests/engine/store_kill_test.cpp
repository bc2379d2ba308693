// Kills a process in the middle of a write storm, again and again on the same profile file, and
// checks after every kill that the file opens, that nothing the child saw committed is missing and
// that the last frame found is whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/pref_store.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "support/store_test_support.h"

namespace homerig {
namespace {

constexpr int kRounds = 30;
constexpr int kKeysPerFrame = 200;
constexpr auto kLongestLife = std::chrono::milliseconds(150);

const std::vector<std::string>& frame_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> made;
    for (int i = 0; i < kKeysPerFrame; ++i) {
      std::string key = "k";
      key += std::to_string(i);
      made.push_back(std::move(key));
    }
    return made;
  }();
  return keys;
}

// Long enough to span several pages, so a torn write would show as a mix of two frames.
std::string frame_text(std::int32_t frame) {
  std::string piece = "кадр ";
  piece.append(std::to_string(frame)).append(" ₿ ");
  std::string text;
  while (text.size() < 6000) {
    text += piece;
  }
  return text;
}

// The child: writes frame after frame until it is killed. Every frame sets all keys to the frame
// number, "frame" last, and after each commit the frame number goes down the pipe (4 bytes, so a
// single write that is never torn).
[[noreturn]] void write_storm(const std::filesystem::path& file, int report_fd, bool paced) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  alarm(10);  // a parent that never kills us is a failure, not a hang

  std::int32_t first_frame = 0;
  SqliteStoreOptions options;
  options.on_commit = [&first_frame, report_fd](std::uint64_t sequence) {
    const std::int32_t frame = first_frame + static_cast<std::int32_t>(sequence) - 1;
    if (write(report_fd, &frame, sizeof frame) != sizeof frame) {
      _exit(3);
    }
  };
  std::string error;
  auto backend = SqliteStoreBackend::open(file, error, std::move(options));
  if (!backend) {
    _exit(2);
  }
  PrefStore store(std::move(backend));
  first_frame = store.ReadInt("frame") + 1;  // before the first commit, so the writer sees it

  for (std::int32_t frame = first_frame;; ++frame) {
    for (const std::string& key : frame_keys()) {
      store.WriteInt(key, frame);
    }
    store.WriteFloat("balance", static_cast<float>(frame));
    store.WriteString("text", frame_text(frame));
    store.WriteInt("frame", frame);
    store.end_frame();
    if (paced) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
}

// Checks the file after a kill and returns the frame found in it.
std::int32_t check_profile(const std::filesystem::path& file, std::int32_t reported,
                           std::int32_t previous) {
  {
    test::RawDb raw(file);
    EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
  }
  std::string error;
  auto backend = SqliteStoreBackend::open(file, error);
  EXPECT_TRUE(backend) << error;
  if (!backend) {
    return previous;
  }
  PrefStore store(std::move(backend));

  const std::int32_t frame = store.ReadInt("frame");
  EXPECT_GE(frame, reported) << "a frame reported committed is missing";
  EXPECT_GE(frame, previous) << "the file went back in time";
  int mismatched = 0;
  for (const std::string& key : frame_keys()) {
    if (store.ReadInt(key) != frame) {
      ++mismatched;
      ADD_FAILURE() << key << " = " << store.ReadInt(key) << " in frame " << frame;
    }
    if (mismatched > 5) {
      break;
    }
  }
  EXPECT_EQ(store.ReadFloat("balance"), static_cast<float>(frame));
  EXPECT_EQ(store.ReadString("text"), frame == 0 ? "" : frame_text(frame)) << "frame " << frame;
  return frame;
}

TEST(StoreKill, EveryCommittedFrameSurvivesAndNoFrameIsTorn) {
  test::TempDir dir;
  const auto file = dir.file("profile.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> life_us(0, static_cast<int>(kLongestLife.count() * 1000));

  std::int32_t frame = 0;
  int rounds_with_commits = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      write_storm(file, fds[1], round % 2 == 1);
    }
    close(fds[1]);

    std::this_thread::sleep_for(std::chrono::microseconds(life_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own, status " << status;

    std::int32_t reported = 0;
    std::int32_t value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
    }
    close(fds[0]);
    if (reported > 0) {
      ++rounds_with_commits;
    }

    frame = check_profile(file, reported, frame);
    if (HasFailure()) {
      return;
    }
  }
  EXPECT_GE(rounds_with_commits, kRounds / 3) << "most children were killed before any commit";
}

}  // namespace
}  // namespace homerig
