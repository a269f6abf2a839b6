#pragma once
// The engine's seeded random generator. Every random draw of the game goes through it.
#include <cstdint>

namespace engine {

class Random {
 public:
  // Reseeds the generator; the same seed gives the same sequence of draws.
  static void Seed(std::uint64_t seed);
  // Uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1).
  static float Value();

  // The generator's whole state, to set aside and put back: a simulation run aside from the
  // game draws without changing the game's sequence.
  struct State {
    std::uint64_t s[4];
  };
  static State Save();
  static void Restore(const State& state);
};

}  // namespace engine
