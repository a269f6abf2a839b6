#pragma once
// Integer arithmetic that stops at the ends of int instead of overflowing, for counters that
// the player's store keeps (starts, levels, rows, scores): they never wrap.
#include <limits>

namespace engine {

constexpr int Saturate(long long value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, int b) {
  return Saturate(static_cast<long long>(a) + b);
}

}  // namespace engine
