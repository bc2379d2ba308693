/*
 * Converts between calendar dates, day numbers and seconds from 1970, and reads and writes
 * date-time text. The seconds functions split off whole days and leave the calendar work to the
 * two day functions, which are inverses of each other; the parser uses that round trip to reject
 * impossible dates.
 */
#include "platform/clock.h"

#include <cmath>
#include <cstdio>

namespace homerig {

long long days_from_civil(int year, int month, int day) {
  // Howard Hinnant's algorithm: exact for every proleptic Gregorian date.
  const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  // Integer division rounds toward zero, so negative years are shifted to round down: year -1
  // gives -400 / 400 = -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Months count from March (0) to February (11), which puts the leap day at the end of the
  // counted year.
  const long long mp = (month + 9) % 12;
  const long long doy = (153 * mp + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day 0: era 4 gives 584388, doe is 135080, and their sum is 719468.
  return era * 146097 + doe - 719468;
}

CivilTime civil_from_days(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

double naive_seconds(const CivilTime& t) {
  const long long days = days_from_civil(t.year, t.month, t.day);
  const long long secs = days * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
  return static_cast<double>(secs) + t.millisecond / 1000.0;
}

CivilTime civil_from_naive_seconds(double seconds) {
  const double whole = std::floor(seconds);
  long long secs = static_cast<long long>(whole);
  // The slack makes up for binary fractions: 1.001 is stored slightly low and would otherwise give
  // 0 ms instead of 1. It can also lift the result to 1000, hence the carry below.
  int ms = static_cast<int>(std::floor((seconds - whole) * 1000.0 + 1e-6));
  if (ms >= 1000) {
    ms -= 1000;
    ++secs;
  }
  long long days = secs / 86400;
  long long rem = secs % 86400;
  // % keeps the sign of the dividend: -1 s gives rem -1 on day 0, corrected to 86399 on day -1,
  // which is 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  CivilTime t = civil_from_days(days);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  t.millisecond = ms;
  return t;
}

bool parse_civil_time(const std::string& text, CivilTime& out) {
  CivilTime t;
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                            &t.hour, &t.minute, &t.second, &tail);
  // A seventh match means text follows the seconds, and fewer than six that a field is missing.
  if (n != 6) return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.hour < 0 || t.minute < 0 || t.second < 0)
    return false;
  // Catches days past the end of their month: 2021-02-30 comes back as March 2 and is refused,
  // with `out` untouched.
  const CivilTime check = civil_from_days(days_from_civil(t.year, t.month, t.day));
  if (check.day != t.day || check.month != t.month) return false;
  out = t;
  return true;
}

std::string date_time_text(const CivilTime& t, bool day_first) {
  char buf[64];
  if (day_first) {
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
  } else {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12,
                  t.minute, t.second, t.hour < 12 ? "AM" : "PM");
  }
  return buf;
}

}  // namespace homerig
