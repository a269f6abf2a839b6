#pragma once
// The short-lived effects drawn over the board: square and triangle shards, floating score
// texts, beams, bomb blasts, the screen bomb, confetti and fireworks. They come from the
// board's effect requests; each lives in a fixed pool from its start until its time is up,
// then goes back to the pool. Nothing here allocates once constructed.
#include <array>
#include <cstdint>

#include "board/board_fx.h"
#include "engine/vector2.h"

struct BoardEffect {
  PoolType kind = PoolType::Max;
  engine::Vector2 pos;  // board units
  engine::Vector2 dir;
  int value = 0;           // the score of a floating text
  double start = 0.0;      // seconds of game time
  float life = 0.0f;       // seconds
  std::uint32_t seed = 0;  // spreads the pieces of one effect differently from another's
};

class BoardEffects {
 public:
  static constexpr int kCapacity = 512;

  // How long each kind shows, in seconds (0: the kind is not drawn).
  static float LifeOf(PoolType kind);

  // Starts the requests recorded since the last call, at game time `now`. Destruction
  // effects arrive in the interface's frame with y upwards and the screen bomb's in the
  // interface's frame: `boardOrigin` is the board's origin there.
  void Take(const BoardFx& fx, double now, engine::Vector2 boardOrigin);
  // Starts one effect; when the pool is full the oldest effect gives its place.
  void Start(PoolType kind, engine::Vector2 pos, engine::Vector2 dir, int value, double now);
  // Returns the effects whose time is up to the pool.
  void Update(double now);
  // Ends every effect (a new level).
  void Clear();

  int Live() const { return live_; }
  const BoardEffect& At(int i) const { return effects_[static_cast<std::size_t>(i)]; }
  // Effects started and returned since construction.
  std::int64_t Started() const { return started_; }
  std::int64_t Returned() const { return returned_; }

 private:
  std::array<BoardEffect, kCapacity> effects_{};
  int live_ = 0;
  std::uint64_t cursor_ = 0;
  std::uint32_t nextSeed_ = 1;
  std::int64_t started_ = 0;
  std::int64_t returned_ = 0;
};
