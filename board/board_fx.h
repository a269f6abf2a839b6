#pragma once
// The board's requests for visual effects: what should be shown, where and which way. The
// effect objects themselves (pictures, particles, floating texts) are drawn elsewhere; until
// they exist, requests are kept here, the latest ones in a ring and a count per kind, so that
// the drawing (and a test) can read what the board asked for. Recording never allocates.
#include <array>
#include <cstddef>
#include <cstdint>

#include "board/pools.h"
#include "engine/vector2.h"

struct FxRequest {
  PoolType kind = PoolType::Max;
  engine::Vector2 pos;  // board units (screen units for the destruction effects)
  engine::Vector2 dir;  // direction of a triangle's effect; (1, 0) / (0, 1) for beams
  int value = 0;        // score of a floating text
};

class BoardWorld;
class BoardFx {
 public:
  static constexpr std::size_t kKept = 128;

  // Records one request.
  void Play(PoolType kind, engine::Vector2 pos, engine::Vector2 dir = {}, int value = 0);
  // Requests of `kind` since the last Clear.
  int Count(PoolType kind) const;
  // Requests kept (at most kKept), oldest first: At(0) .. At(Kept() - 1).
  std::size_t Kept() const { return kept_; }
  // Requests recorded since the last Clear (a reader's cursor runs against it).
  std::uint64_t Total() const { return total_; }
  const FxRequest& At(std::size_t i) const;
  void Clear();

 private:
  std::array<FxRequest, kKept> ring_{};
  std::size_t next_ = 0;
  std::size_t kept_ = 0;
  std::uint64_t total_ = 0;
  std::array<int, static_cast<std::size_t>(PoolType::Max) + 4> counts_{};
};

class BlockBase;

// Records a request on the world's effects (nothing without a world).
void PlayFx(BoardWorld* world, PoolType kind, engine::Vector2 pos, engine::Vector2 dir = {},
            int value = 0);
// The destruction effects of a removed hit-point block: `kind` at its cell on the screen
// (x, -y, the effect layer's y grows upwards) along `dir`, then the floating text of the step
// score at its cell centre.
void PlayDestroyFx(const BlockBase& block, PoolType kind, engine::Vector2 dir = {});
