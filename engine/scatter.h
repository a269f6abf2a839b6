#pragma once
// Repeatable scatter for visual effects: a number in [0, 1) from an effect's seed and a
// piece's index. It says where the sparks of one effect fly without drawing from any random
// stream, so drawing never moves the game's sequence.
#include <cstdint>

namespace engine {

inline float Scatter(std::uint32_t seed, int i) {
  std::uint32_t h = seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B9u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// The next seed of a sequence of effect seeds (a plain linear congruential step).
inline std::uint32_t NextScatterSeed(std::uint32_t seed) {
  return seed * 1664525u + 1013904223u;
}

}  // namespace engine
