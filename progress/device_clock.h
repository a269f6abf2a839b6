#pragma once
// The device's wall clock, for rewards that count real days and hours (never the simulation).
// Every wall-clock read of the game goes through Now(), so that tests and the command line
// can set the time.
#include <cstdint>
#include <functional>

class DeviceClock {
 public:
  // Seconds since the Unix epoch.
  static std::int64_t Now();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void Set(std::function<std::int64_t()> now);
  // The clock reads `unixSeconds` now and runs on from there with the system clock
  // (--now UNIX_SECONDS). Replaces a clock set with Set.
  static void StartAt(std::int64_t unixSeconds);

  // The local calendar day of `unixSeconds` (the time zone of the device).
  struct LocalDay {
    int year = 1970;
    int month = 1;       // 1..12
    int dayOfMonth = 1;  // 1..31
    // A number that grows with the date: 20261224 for 24 December 2026. Years beyond what
    // the number holds (past 214748) count as the last day it holds.
    std::int32_t Ordinal() const {
      if (year > kMaxOrdinalYear) return kMaxOrdinalYear * 10000 + 1231;
      if (year < -kMaxOrdinalYear) return -kMaxOrdinalYear * 10000 + 101;
      return year * 10000 + month * 100 + dayOfMonth;
    }
    static constexpr int kMaxOrdinalYear = 214748;
    // The date of an ordinal (month and day as written, even when out of range).
    static LocalDay FromOrdinal(std::int32_t ordinal) {
      return {ordinal / 10000, ordinal / 100 % 100, ordinal % 100};
    }
    // Days from 1 January 1970 to this date in the proleptic Gregorian calendar.
    std::int64_t DayCount() const;
  };
  // How far ahead of `today` a stored day may stand and still be taken as the clock set back
  // a little (a time zone crossed, a clock corrected): such a day gives nothing until it
  // comes. A day further ahead was stored under a clock set far forward; it counts as
  // yesterday, once, so that the daily rewards are not locked away until that date.
  static constexpr std::int64_t kDaysBackTolerated = 1;
  static LocalDay LocalDayOf(std::int64_t unixSeconds);
  static LocalDay Today() { return LocalDayOf(Now()); }
};
