// The probes' view of the storage: one asking (a write) per reuse period, however often they come,
// on a clock the test moves.
#include "service/health_check.h"

#include <gtest/gtest.h>

namespace homerig {
namespace {

using namespace std::chrono_literals;

// Answers check_health() with `answer` and counts the askings.
class ProbedStorage final : public Storage {
 public:
  std::error_code transact(TxMode, const std::function<bool(StorageTx&)>&) override { return {}; }
  std::error_code check_health() override {
    ++asked;
    return answer;
  }
  std::error_code backup(const std::string&) override {
    return std::make_error_code(std::errc::operation_not_supported);
  }
  int asked = 0;
  std::error_code answer;
};

TEST(HealthCheck, AnAnswerIsReusedForItsPeriodThenAskedAgain) {
  ProbedStorage storage;
  std::chrono::steady_clock::time_point now{};
  HealthCheck health(storage, 1000ms, [&] { return now; });
  const auto full = std::make_error_code(std::errc::no_space_on_device);

  EXPECT_FALSE(health.status());
  EXPECT_EQ(storage.asked, 1);
  storage.answer = full;
  now += 999ms;
  EXPECT_FALSE(health.status()) << "still the answer of a moment ago";
  EXPECT_EQ(storage.asked, 1);
  now += 1ms;
  EXPECT_EQ(health.status(), full);
  EXPECT_EQ(storage.asked, 2);
  // A failure is reused as long, and the recovery shows at the next asking.
  storage.answer = {};
  now += 500ms;
  EXPECT_EQ(health.status(), full);
  now += 500ms;
  EXPECT_FALSE(health.status());
  EXPECT_EQ(storage.asked, 3);
}

}  // namespace
}  // namespace homerig
