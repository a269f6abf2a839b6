#pragma once
// The device's wall clock, for rewards that count real days and hours (never the simulation).
// Every wall-clock read of the game goes through Now(), so that tests can set the time.
#include <cstdint>
#include <functional>

class DeviceClock {
 public:
  // Seconds since the Unix epoch.
  static std::int64_t Now();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void Set(std::function<std::int64_t()> now);
};
