#pragma once
// The engine's seeded random generators. Every random draw of the game goes through one: the
// process's stream (`Random`, shared by the screens and the live board) or a stream of its own
// that a private board (the bot's) draws from, so that it never moves the game's sequence.
#include <cstdint>

namespace engine {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
class RandomStream {
 public:
  RandomStream();
  explicit RandomStream(std::uint64_t seed) { Seed(seed); }

  // Reseeds the stream; the same seed gives the same sequence of draws.
  void Seed(std::uint64_t seed);
  // Uniform integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1).
  float Value();

  // The stream's whole state.
  struct State {
    std::uint64_t s[4];
  };
  State Save() const;
  void Restore(const State& state);

 private:
  std::uint64_t Next();
  std::uint64_t s_[4];
};

// The process's stream.
class Random {
 public:
  using State = RandomStream::State;

  static RandomStream& Process();

  static void Seed(std::uint64_t seed) { Process().Seed(seed); }
  static int Range(int min, int max) { return Process().Range(min, max); }
  static float Range(float min, float max) { return Process().Range(min, max); }
  static float Value() { return Process().Value(); }

  // The process stream's state, to set aside and put back.
  static State Save() { return Process().Save(); }
  static void Restore(const State& state) { Process().Restore(state); }
};

}  // namespace engine
