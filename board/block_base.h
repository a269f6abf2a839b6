#pragma once
// Base of everything that stands on a tile, and of the walls: a polygon with a tile index, a
// picture and the operations through which balls, the block manager and the game screen deal
// with any kind of block.
#include <span>

#include "board/block_type.h"
#include "board/box_picture.h"
#include "board/line.h"
#include "board/polygon.h"
#include "board/pools.h"

class BoardWorld;
class Ball;

class BlockBase : public Polygon, public IPool {
 public:
  // Blocks are never disposed (their pools must never fill): reports "not implemented".
  void Dispose() override;
  bool _Reseted() const override { return reseted_; }
  // Taken from its pool, the object belongs to no board until its new board sets `world`.
  void _Reseted(bool value) override {
    reseted_ = value;
    if (!value) world = nullptr;
  }
  // True for blocks that never move down.
  virtual bool Fixed() const { return false; }
  // True for blocks that never take damage (the walls).
  virtual bool Wudi() const { return false; }
  // The block is used up and awaits removal.
  bool _Release() const { return _release; }
  virtual void _Release(bool value) { _release = value; }
  virtual BlockType _Type() const = 0;
  PoolType _PoolType() const override { return static_cast<PoolType>(_Type()); }

  // Prepares a block taken from the pool: number `_num`, tile `_index`.
  virtual BlockBase* SetValue(int _num, int _index);
  // Refreshes the number label when it changed (each drawn frame).
  virtual void UpdateHP() {}
  // Live and visible.
  virtual void Init();
  // Adds the picture to the board container; it ignores touches.
  virtual void DrawBox(const BoardRoot* _root);
  // Back to the pool: hidden.
  void Reset() override;
  // The block's contact test for one ball: true on a hit, with the corrected ball position,
  // the new direction and the penetration depth. The base never hits.
  virtual bool Update(Ball& ball, Vector2& hitPos, Vector2& normal, float& overlap);
  // Places the outline (kinds that have one) and the picture at the tile.
  virtual void InitBians();
  // Hooks for line-aware kinds; no kind uses them.
  virtual void UpdateLine(std::span<BlockBase* const> /*blocks*/) {}
  virtual bool CheckLine(LinePosType /*v*/, Vector2 /*normal*/) { return false; }
  // Moves to tile `_index` when no block stands there; true when it moved.
  virtual bool DownBoxing(short _index);
  // Back to the start of the round: visible, live, number and tile of the snapshot.
  virtual void CopyPreData();
  // Snapshot for undoing a round.
  virtual void SavePreData();
  // Destruction effects of a removed hit-point block.
  virtual void AddScore() {}
  // The number to save for the block.
  virtual int GetCfgNum() { return Num; }

  // The outline's bounding box, kept whenever the outline is placed. `boxed` is false for kinds
  // without an outline (the buff blocks) and for outlines without the x and y axes among their
  // edge axes; for the others a ball whose interval is apart from the box on x or y cannot
  // touch the block, and its contact test can be skipped.
  struct OutlineBox {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool boxed = false;
  };
  const OutlineBox& Box() const { return outlineBox_; }

  bool BoxVisible() const { return _BoxVisible; }
  void BoxVisible(bool value);
  // Cell centre in board coordinates (the picture's position - (34, 34)).
  Vector2 LocalPos() const;
  // LocalPos on the screen, as (x, y, 0).
  engine::Vector3 WordPos() const;
  // Tile index, column, row and anchor; an index of 90 or more goes to row 9 of its column.
  void UpdateIndex(short _index);

  short index = 0;
  short PreIndex = 0;
  int Num = 0;
  int PreNum = 0;
  int hp_change = 0;  // 1: placed or moved, 2: hit points changed from non-zero
  int x = 0;
  int y = 0;
  BoxPicture box;
  const BoardRoot* root = nullptr;
  BoardWorld* world = nullptr;  // the board this block stands on; set before it is placed

 protected:
  // Keeps the bounding box of the outline just placed.
  void KeepOutlineBox();

  OutlineBox outlineBox_;
  bool _BoxVisible = false;
  bool _release = false;
  bool reseted_ = false;
};
