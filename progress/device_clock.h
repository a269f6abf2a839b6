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
    // A number that grows with the date: 20261224 for 24 December 2026.
    std::int32_t Ordinal() const { return year * 10000 + month * 100 + dayOfMonth; }
  };
  static LocalDay LocalDayOf(std::int64_t unixSeconds);
  static LocalDay Today() { return LocalDayOf(Now()); }
};
