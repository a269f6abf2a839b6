/*
 * Holds the state and default behaviour that the kinds of block share: placing on a tile, showing,
 * releasing and the snapshot for undo. SetValue, DownBoxing and CopyPreData all place the block
 * through UpdateIndex, which derives column, row and anchor from the index and then lets the
 * virtual InitBians place outline and picture. DownBoxing asks the world whether the target tile
 * is taken; without a world it simply moves.
 */
#include "board/block_base.h"

#include "board/board_world.h"
#include "board/game_layout.h"
#include "engine/log.h"

void BlockBase::Dispose() {
  engine::Log::Error("not implemented");
}

BlockBase* BlockBase::SetValue(int _num, int _index) {
  if (box.component.empty()) box.component = PoolTypeName(_PoolType());
  Init();
  Num = _num;
  UpdateIndex(static_cast<short>(_index));
  return this;
}

void BlockBase::Init() {
  _Release(false);
  BoxVisible(true);
}

void BlockBase::DrawBox(const BoardRoot* _root) {
  root = _root;
  box.parent = _root;
  box.touchable = false;
}

void BlockBase::Reset() {
  BoxVisible(false);
}

bool BlockBase::Update(Ball& /*ball*/, Vector2& hitPos, Vector2& normal, float& overlap) {
  hitPos = {};
  normal = {};
  overlap = 0.0f;
  return false;
}

void BlockBase::KeepOutlineBox() {
  outlineBox_.boxed = !_Points.empty() && HasBoxAxes();
  Bounds(outlineBox_.minX, outlineBox_.minY, outlineBox_.maxX, outlineBox_.maxY);
}

void BlockBase::InitBians() {
  KeepOutlineBox();
  BoxVisible(y < 10);
  box.pos = _Pos;
}

bool BlockBase::DownBoxing(short _index) {
  BlockBase* below = nullptr;
  if (world != nullptr && world->GetBlock(_index, below)) return false;
  UpdateIndex(_index);
  return true;
}

void BlockBase::CopyPreData() {
  BoxVisible(true);
  Num = PreNum;
  index = PreIndex;
  _Release(false);
  UpdateIndex(index);
}

void BlockBase::SavePreData() {
  PreNum = Num;
  PreIndex = index;
}

void BlockBase::BoxVisible(bool value) {
  _BoxVisible = value;
  box.visible = value;
}

Vector2 BlockBase::LocalPos() const {
  return box.pos - Vector2{34, 34};
}

engine::Vector3 BlockBase::WordPos() const {
  Vector2 local = LocalPos();
  Vector2 global = root != nullptr ? root->LocalToGlobal(local) : local;
  return {global.x, global.y, 0.0f};
}

void BlockBase::UpdateIndex(short _index) {
  index = _index;
  x = GameLayout::Column(index);
  y = GameLayout::Row(index);
  _Pos = GameLayout::GetPos(x, y);
  // Indices above row 9 are pulled down into it, keeping their column: 95 is column 5 of row 10
  // and becomes 5 + 81 = 86.
  if (index >= 90) {
    y = 9;
    index = static_cast<short>(x + 81);
    _Pos.y = 136;
  }
  InitBians();
  hp_change = 1;
}
