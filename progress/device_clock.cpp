/*
 * Answers with a replacement clock when one is set, otherwise with the system clock, and turns
 * times into local dates and day counts.
 */
#include "progress/device_clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace {

std::function<std::int64_t()>& Override() {
  static std::function<std::int64_t()> now;
  return now;
}

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::int64_t DeviceClock::Now() {
  if (const auto& now = Override()) return now();
  return SystemNow();
}

void DeviceClock::Set(std::function<std::int64_t()> now) {
  Override() = std::move(now);
}

void DeviceClock::StartAt(std::int64_t unixSeconds) {
  const std::int64_t offset = unixSeconds - SystemNow();
  // Holds a fixed offset, so later corrections of the system clock still show through.
  Override() = [offset] { return SystemNow() + offset; };
}

DeviceClock::LocalDay DeviceClock::LocalDayOf(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t DeviceClock::LocalDay::DayCount() const {
  // The civil-from-days inverse over eras of 400 years, in 64 bits for every int year.
  const std::int64_t m = month;
  // Years start in March here, which puts the leap day last.
  const std::int64_t y = static_cast<std::int64_t>(year) - (m <= 2 ? 1 : 0);
  // Rounds down for negative years: -1 falls in era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 1 January 1970 gives era 4 (584388 days) and day 135080 within it, together 719468, so the
  // result is 0.
  return era * 146097 + dayOfEra - 719468;
}
