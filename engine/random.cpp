#include "engine/random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
  std::uint64_t s[4];

  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  void Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (std::uint64_t& word : s) word = SplitMix(x);
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

constexpr std::uint64_t kDefaultSeed = 20240901;

Generator& Gen() {
  static Generator gen = [] {
    Generator g{};
    g.Seed(kDefaultSeed);
    return g;
  }();
  return gen;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  Gen().Seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Lemire's multiply-and-reject: uniform over the span without modulo bias.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  Generator& g = Gen();
  std::uint64_t m = (g.Next() >> 32) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = (g.Next() >> 32) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float min, float max) {
  // 24 random bits spread over [0, 1] with both ends reachable.
  const float u = static_cast<float>(Gen().Next() >> 40) * (1.0f / 16777215.0f);
  return min + (max - min) * u;
}

Random::State Random::Save() {
  State state{};
  for (int i = 0; i < 4; ++i) state.s[i] = Gen().s[i];
  return state;
}

void Random::Restore(const State& state) {
  for (int i = 0; i < 4; ++i) Gen().s[i] = state.s[i];
}

float Random::Value() {
  return static_cast<float>(Gen().Next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace engine
