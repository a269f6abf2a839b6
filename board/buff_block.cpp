/*
 * Sets off blocks that balls fly through: Update checks that the block is live and the ball's
 * sub-step ends in its cell, then runs AddBuff and CanRelease. Update returns false in either
 * case, so the ball's path is not bent by a contact. Beams fire through the world and stay until
 * the round's end, add-ball blocks schedule new balls and leave at once, and the random-direction
 * block marks the ball to throw it once per visit.
 */
#include "board/buff_block.h"

#include "board/ball.h"
#include "board/ball_mgr.h"
#include "board/block_mgr.h"
#include "board/board_fx.h"
#include "board/board_world.h"
#include "board/game_layout.h"

namespace {

// A beam that has never fired fires at its first trigger.
constexpr float kNever = -1.0e6f;

}  // namespace

// The outputs are written before the live test, so the caller gets them even when the answer is
// false.
bool BuffBlock::TriggerFor(const Ball& ball, Vector2& hitPos, Vector2& normal,
                           float& overlap) const {
  hitPos = {99999.0f, 99999.0f};
  normal = {};
  overlap = 0.0f;
  return BoxVisible() && !_Release() && ball.status == BallStatus::On;
}

// _Pos is the cell's far corner: with _Pos.x at 3 * PX the cell runs from 2 * PX to 3 * PX. The
// bounds are strict, so a ball ending exactly on a shared edge sets off neither neighbour.
bool BuffBlock::EndsInside(const Ball& ball) const {
  const Vector2 p = ball.endPos;
  constexpr float kCell = GameLayout::PX;
  return p.x > _Pos.x - kCell && p.x < _Pos.x && p.y > _Pos.y - kCell && p.y < _Pos.y;
}

bool BuffBlock::Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) {
  if (TriggerFor(ball, hitPos, normal, overlap) && EndsInside(ball)) {
    // The effect comes before the release, since releasing an add-ball block takes it off the
    // board and AddBuff still needs its position.
    AddBuff(ball);
    CanRelease();
  }
  return false;
}

void BuffBlock::Reset() {
  BlockBase::Reset();
  _RoundRelease = false;
}

void BuffBlock::ClearBuff(Ball* /*ball*/) {
  _Release(true);
  if (world != nullptr) world->RemoveBuff(index);
}

void BuffBlock::ReleaseAtRoundEnd() {
  if (_RoundRelease) return;
  if (world != nullptr) world->ReleaseBuff(index);
  _RoundRelease = true;
}

void AtkOnePai::Init() {
  BuffBlock::Init();
  time = effTime = kNever;
}

void AtkOnePai::AddBuff(Ball& /*ball*/) {
  const float now = world != nullptr ? world->Time() : 0.0f;
  // Balls passing in the same tick share one firing. With 16 ms ticks, a beam fired at 1.000 s
  // stays quiet at 1.048 s and fires again at 1.064 s.
  if (now - time <= 0.05f) return;
  if (world != nullptr) {
    world->ReleaseBuff([this](BlockBase* block) { return Contain(block); }, BuffEffect::Atk);
  }
  // The picture has a slower limit than the damage: under steady triggering, firings come 0.064 s
  // apart and every third one, at 0.192 s, shows a new beam.
  if (now - effTime > 0.18f) {
    Effects(box.pos - Vector2{34, 34});
    effTime = now;
  }
  time = now;
  ReleaseAtRoundEnd();
}

bool AtkOnePai::Contain(const BlockBase* block) const {
  return block != this && block->_Pos.y == _Pos.y;
}

bool AtkOneRow::Contain(const BlockBase* block) const {
  return block != this && block->_Pos.x == _Pos.x;
}

bool AtkShiZi::Contain(const BlockBase* block) const {
  return block != this && (block->_Pos.x == _Pos.x || block->_Pos.y == _Pos.y);
}

void AtkOnePai::Effects(Vector2 at) const {
  PlayFx(world, PoolType::FireEffect, at, {1, 0});
}

void AtkOneRow::Effects(Vector2 at) const {
  PlayFx(world, PoolType::FireEffect, at, {0, 1});
}

void AtkShiZi::Effects(Vector2 at) const {
  PlayFx(world, PoolType::FireEffect, at, {0, 1});
  PlayFx(world, PoolType::FireEffect, at, {1, 0});
}

void AddBlock::_Release(bool value) {
  BlockBase::_Release(value);
  if (!value || world == nullptr) return;
  // Only this block's own tile: a block that is not on the board removes nothing.
  BlockBase* standing = nullptr;
  if (world->GetBlock(index, standing) && standing == this) {
    world->RemoveBuff(index);
  }
}

void AddBlock::AddBuff(Ball& /*ball*/) {
  if (world == nullptr) return;
  BallMgr& balls = world->balls;
  // The delay is in milliseconds: a block with AddNum 2 schedules its balls at 0 and 50.
  for (int i = 0; i < AddNum(); ++i) balls.ScheduleRelease(LocalPos(), 50 * i);
}

void AddBlock::InitBians() {
  BuffBlock::InitBians();
  SetOffBox();
}

// Only the picture moves. The trigger test reads _Pos, so the cell that balls set off stays where
// it was.
void ShowAddBlock::SetOffBox() {
  if (world == nullptr || world->CurrentLevel() != 1) return;
  switch (index) {
    case 29:
      box.pos += Vector2{3, 50};
      break;
    case 37:
      box.pos += Vector2{5, 40};
      break;
    case 45:
      box.pos += Vector2{8, 30};
      break;
    default:
      break;
  }
}

bool RandomDirBlock::Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) {
  if (!TriggerFor(ball, hitPos, normal, overlap)) return false;
  const bool visiting = ball.randomDirCell == index;
  if (!EndsInside(ball)) {
    // Only the block that set the mark clears it, so other random-direction blocks do not end this
    // visit. For index 42 the mark goes from -1 to 42 on entry, stays while sub-steps end inside,
    // and returns to -1 on the first that ends outside.
    if (visiting) ball.randomDirCell = -1;
  } else if (!visiting) {
    ball.randomDirCell = index;
    AddBuff(ball);
  }
  return false;
}

void RandomDirBlock::AddBuff(Ball& ball) {
  if (world != nullptr) ball.RandomDir(world->random());
  ReleaseAtRoundEnd();
}
