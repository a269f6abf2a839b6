#include "progress/device_clock.h"

#include <chrono>
#include <utility>

namespace {
std::function<std::int64_t()>& Override() {
  static std::function<std::int64_t()> now;
  return now;
}
}  // namespace

std::int64_t DeviceClock::Now() {
  if (const auto& now = Override()) return now();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void DeviceClock::Set(std::function<std::int64_t()> now) {
  Override() = std::move(now);
}
