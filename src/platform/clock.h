#pragma once
// The local clock. The logic never reads the system time itself.

#include <string>

namespace homerig {

// A calendar date and time of day, without a zone.
struct CivilTime {
  int year = 2021;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CivilTime local_now() const = 0;
  virtual CivilTime utc_now() const = 0;
  // The device locale's default text of the local, or the UTC, date and time (short date, a blank,
  // long time): see date_time_text.
  virtual std::string local_now_text() const = 0;
  virtual std::string utc_now_text() const = 0;
};

// The default date-time text of a locale: "22.12.2026 20:25:38" where the day comes first,
// "12/22/2026 8:25:38 PM" otherwise.
std::string date_time_text(const CivilTime& t, bool day_first);

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long days_from_civil(int year, int month, int day);
// The inverse of days_from_civil.
CivilTime civil_from_days(long long days);
// Seconds of a civil time counted from 1970-01-01 00:00:00 of the same (naive) calendar.
double naive_seconds(const CivilTime& t);
CivilTime civil_from_naive_seconds(double seconds);
// "YYYY-MM-DD HH:MM:SS"; false when the text is not such a time.
bool parse_civil_time(const std::string& text, CivilTime& out);

}  // namespace homerig
