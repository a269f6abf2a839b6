#include "progress/stored_time.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/settings_store.h"
#include "progress/device_clock.h"

std::int64_t StoredTime::Read(std::string_view key) {
  // A value stored as an integer reads back as its decimal text too.
  const std::string text = engine::SettingsStore::inst().GetString(key);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return 0;
  return value;
}

void StoredTime::Write(std::string_view key, std::int64_t unixSeconds) {
  engine::SettingsStore::inst().SetString(key, std::to_string(unixSeconds));
}

std::int64_t StoredTime::SecondsLeft(std::string_view key, std::int64_t longest) {
  const std::int64_t end = Read(key);
  if (end <= 0) return 0;
  const std::int64_t now = DeviceClock::Now();
  // Compared before subtracting, so that no stored value can overflow the difference.
  if (end <= now) return 0;
  if (now < 0 || end - now > longest) return longest;
  return end - now;
}

void StoredTime::WriteEndIn(std::string_view key, std::int64_t seconds) {
  const std::int64_t now = DeviceClock::Now();
  const std::int64_t limit = INT64_MAX - std::max<std::int64_t>(seconds, 0);
  Write(key, std::min(now, limit) + seconds);
}
