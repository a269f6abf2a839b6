#pragma once
// What every fuzz target shares: the log stays quiet (a refused input is one error line, and
// printing millions of them would only slow the search down).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"

namespace fuzz {

inline void Quiet() {
  // One past the highest level: nothing is echoed.
  engine::Log::SetEchoLevel(
      static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
