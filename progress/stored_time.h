#pragma once
// Device-clock times (Unix seconds, 64 bits) kept in the settings store: the ends of the
// bonuses a player bought or was given, which outlive the program's run. Stored as decimal
// text, so that no time is cut to 32 bits.
#include <cstdint>
#include <string_view>

class StoredTime {
 public:
  // The time stored under `key`; 0 when it is missing or not a whole number.
  static std::int64_t Read(std::string_view key);
  // Stores `unixSeconds` under `key` at once.
  static void Write(std::string_view key, std::int64_t unixSeconds);
  // Seconds from now on the device clock to the end stored under `key`: 0 when it has passed
  // or none is stored, and at most `longest` (an end further off comes from a clock that was
  // set back since, and counts only as long as the longest bonus).
  static std::int64_t SecondsLeft(std::string_view key, std::int64_t longest);
  // Stores the end `seconds` from now on the device clock.
  static void WriteEndIn(std::string_view key, std::int64_t seconds);
};
