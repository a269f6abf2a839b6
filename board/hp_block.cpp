/*
 * Keeps a block's hit points and what they show. HP(int) records a change and releases the block
 * at zero, SubHP goes through it, and UpdateHP later refreshes the label and colour. Update only
 * computes the bounce; it takes no hit points.
 */
#include "board/hp_block.h"

#include "board/ball.h"
#include "board/board_fx.h"
#include "board/collison_utils.h"

BlockBase* HPBlock::SetValue(int _num, int _index) {
  _hp = _num;
  return BlockBase::SetValue(_num, _index);
}

void HPBlock::UpdateHP() {
  // Several hits between two calls cost a single redraw.
  if (hp_change == 0) return;
  box.SetTitle(HP());
  SetColor();
  hp_change = 0;
}

void HPBlock::Init() {
  BlockBase::Init();
}

bool HPBlock::Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap) {
  hitPos = {};
  normal = {};
  overlap = 0.0f;
  if (_Release() || !ball.CanCarsh()) return false;
  return CollisonUtils::Bounce(ball.dir(), ball, *this, hitPos, normal, overlap);
}

void HPBlock::CopyPreData() {
  _hp = PreNum;
  BlockBase::CopyPreData();
}

void HPBlock::HP(int v) {
  // Either value marks the label as stale; 1 means the count was zero before.
  hp_change = _hp != 0 ? 2 : 1;
  _hp = v;
  if (v <= 0) {
    _hp = 0;
    _Release(true);
  }
}

bool HPBlock::SubHP(int num, bool /*Buff*/) {
  HP(HP() - num);
  return _Release();
}

void HPBlock::SetColor() {
  ++box.hitPlays;
  // Seven colour pages in rotation: 15 points give page 1, 14 give page 0.
  colorNum = HP() % 7;
  box.colorPage = colorNum;
}

void HPBlock::AddScore() {
  PlayDestroyFx(*this, PoolType::ZfxEffect);
}
