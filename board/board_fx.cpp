/*
 * Records effect requests in a fixed ring and counts them per kind, so the drawing can pick them
 * up later. The free functions reach the recorder through a world and do nothing without one.
 */
#include "board/board_fx.h"

#include "board/block_base.h"
#include "board/board_world.h"

namespace {
// PoolType values start at -3.
std::size_t Slot(PoolType kind) {
  return static_cast<std::size_t>(static_cast<int>(kind) + 3);
}
}  // namespace

void BoardFx::Play(PoolType kind, engine::Vector2 pos, engine::Vector2 dir, int value) {
  ring_[next_] = {kind, pos, dir, value};
  next_ = (next_ + 1) % kKept;
  if (kept_ < kKept) ++kept_;
  ++total_;
  if (Slot(kind) < counts_.size()) ++counts_[Slot(kind)];
}

int BoardFx::Count(PoolType kind) const {
  return Slot(kind) < counts_.size() ? counts_[Slot(kind)] : 0;
}

// The oldest entry sits kept_ places behind next_; adding kKept first keeps the unsigned sum from
// wrapping. After 130 requests next_ is 2 and kept_ 128, so At(0) reads slot 2.
const FxRequest& BoardFx::At(std::size_t i) const {
  return ring_[(next_ + kKept - kept_ + i) % kKept];
}

void BoardFx::Clear() {
  next_ = kept_ = 0;
  total_ = 0;
  counts_.fill(0);
}

void PlayFx(BoardWorld* world, PoolType kind, engine::Vector2 pos, engine::Vector2 dir, int value) {
  if (world != nullptr) world->Fx().Play(kind, pos, dir, value);
}

void PlayDestroyFx(const BlockBase& block, PoolType kind, engine::Vector2 dir) {
  const engine::Vector3 at = block.WordPos();
  PlayFx(block.world, kind, {at.x, -at.y}, dir);
  const int score = block.world != nullptr ? block.world->StepScore() : 0;
  PlayFx(block.world, PoolType::HitTxt, block.LocalPos(), {}, score);
}
