#pragma once
// The link graph of the board's tiles: each tile knows its eight neighbours and the block on
// it, so that a ball finds the blocks of its 3 x 3 neighbourhood in constant time.
#include <array>

#include "board/game_layout.h"

class BlockBase;

// The nine directions as (column, row) offsets. Columns grow to the left and rows upwards,
// so "Left" is column + 1 and "Up" is row + 1.
enum LinkDir : int {
  LeftUp = 0,        // (+1, +1)
  CenterUp = 1,      // ( 0, +1)
  RightUp = 2,       // (-1, +1)
  LeftCenter = 3,    // (+1,  0)
  CenterCenter = 4,  // ( 0,  0)
  RightCenter = 5,   // (-1,  0)
  LeftDown = 6,      // (+1, -1)
  CenterDown = 7,    // ( 0, -1)
  RightDown = 8,     // (-1, -1)
  MAX = 9,
};

// Column and row offset of each direction, in LinkDir order.
inline constexpr std::array<std::array<int, 2>, 9> kLinkOffsets = {
    {{1, 1}, {0, 1}, {-1, 1}, {1, 0}, {0, 0}, {-1, 0}, {1, -1}, {0, -1}, {-1, -1}}};

// One tile of the link grid.
class BlockLink {
 public:
  // Neighbour in direction `dir` (none for a direction off the grid or outside 0..8).
  BlockLink* operator[](int dir) const;
  // Sets the neighbour in direction `dir`; other values are ignored.
  void Set(int dir, BlockLink* link);

  int _X = 0;
  int _Y = 0;
  BlockLink* _LU = nullptr;
  BlockLink* _CU = nullptr;
  BlockLink* _RU = nullptr;
  BlockLink* _LC = nullptr;
  BlockLink* _CC = nullptr;
  BlockLink* _RC = nullptr;
  BlockLink* _LD = nullptr;
  BlockLink* _CD = nullptr;
  BlockLink* _RD = nullptr;
  // The block on this tile at the last refresh; it may since have been released.
  BlockBase* _Content = nullptr;
  // Counts the refreshes, which reach every tile at once: a reader that kept what stood
  // around a tile knows from it when to read again.
  unsigned contentVersion = 0;
};

// Owns the 99 links (9 columns x 11 rows) in index order x + 9y. Built once, never rewired.
class BlockLinkMgr {
 public:
  static constexpr int kColumns = GameLayout::row;
  static constexpr int kRows = GameLayout::MaxLine;
  static constexpr int kCount = kColumns * kRows;

  BlockLinkMgr();
  BlockLinkMgr(const BlockLinkMgr&) = delete;
  BlockLinkMgr& operator=(const BlockLinkMgr&) = delete;

  // Creates the links row by row and wires every link's nine directions.
  void Init();
  // Sets neighbour `dir` of `temp` to the tile (x + diffx, y + diffy) when that is on the grid.
  void Link(BlockLink& temp, int diffx, int diffy, int dir);
  // Refreshes every tile's content: `find(index)` gives the block standing on tile index
  // x + 9y, or null.
  template <class Find>
  void PushContent(Find&& find) {
    for (BlockLink& link : datas) {
      link._Content = find(static_cast<short>(link._X + 9 * link._Y));
      ++link.contentVersion;
    }
  }
  // True when 0 <= x < 9 and 0 <= y < 11.
  static bool CheckXY(int x, int y);
  // The link of tile (x, y), or null when x + 9y lies outside 0..98 (nothing is read).
  BlockLink* GetLink(int x, int y);

  std::array<BlockLink, kCount> datas;
};
