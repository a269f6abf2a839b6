/*
 * Generates repeatable numbers from four words of state per stream. Seeding expands one number
 * into those words, Next advances them, and the public draws are cut from the high bits of its
 * results. Restoring saved words repeats the draws that followed the save.
 */
#include "engine/random.h"

#include "engine/context.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 20240901;

// Advances x through the reference, so successive calls yield the different words that Seed needs.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// Each context draws from a process stream of its own, starting at the default seed.
OwnedSlot<RandomStream> processSlot;

}  // namespace

RandomStream::RandomStream() {
  Seed(kDefaultSeed);
}

void RandomStream::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (std::uint64_t& word : s_) word = SplitMix(x);
}

std::uint64_t RandomStream::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomStream::Range(int min, int max) {
  // An empty range takes no draw, so the sequence does not move.
  if (max <= min) return min;
  // Lemire's multiply-and-reject: uniform over the span without modulo bias.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  // The high half of m is the offset from min, the low half decides rejection. With span 10, a
  // draw of 0x80000001 gives offset 5 and low 10, which is accepted.
  std::uint64_t m = (Next() >> 32) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // This is 2^32 modulo span: for span 10 it is 6, so lows 0 to 5 are drawn again.
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = (Next() >> 32) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float RandomStream::Range(float min, float max) {
  // 24 random bits spread over [0, 1] with both ends reachable.
  const float u = static_cast<float>(Next() >> 40) * (1.0f / 16777215.0f);
  return min + (max - min) * u;
}

float RandomStream::Value() {
  // The largest result is 16777215/16777216, which a float holds exactly, so 1 is not reached.
  return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

RandomStream::State RandomStream::Save() const {
  State state{};
  for (int i = 0; i < 4; ++i) state.s[i] = s_[i];
  return state;
}

void RandomStream::Restore(const State& state) {
  for (int i = 0; i < 4; ++i) s_[i] = state.s[i];
}

RandomStream& Random::Process() {
  return processSlot.Get();
}

}  // namespace engine
