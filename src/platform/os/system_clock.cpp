/*
 * Reads the realtime clock, breaks its seconds down with the reentrant local or UTC conversion,
 * and turns the result into a CivilTime. The text forms read the clock again through the same path
 * and are written in the style chosen at construction.
 */
#include "platform/os/system_clock.h"

#include <cstdio>
#include <ctime>

namespace homerig {

namespace {

CivilTime civil(const std::tm& tm, long nanoseconds) {
  CivilTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second shows as :59 so no reader meets second 60.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  // Whole milliseconds, cut and not rounded: 999'999'999 ns gives 999, so the value never reaches
  // 1000.
  t.millisecond = static_cast<int>(nanoseconds / 1'000'000);
  return t;
}

}  // namespace

CivilTime SystemClock::local_now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  return civil(tm, ts.tv_nsec);
}

CivilTime SystemClock::utc_now() const {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::gmtime_r(&ts.tv_sec, &tm);
  return civil(tm, ts.tv_nsec);
}

std::string SystemClock::local_now_text() const { return date_time_text(local_now(), day_first_); }

std::string SystemClock::utc_now_text() const { return date_time_text(utc_now(), day_first_); }

}  // namespace homerig
