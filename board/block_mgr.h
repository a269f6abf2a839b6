#pragma once
// The blocks on the board: a table by tile index and the list in order of arrival (lower rows
// first; within a row from the highest index down). Takes rows from the level model, moves
// the board down a row after each round, knows when the level is cleared, applies the
// board-wide tools, keeps the undo snapshot and saves the endless board.
#include <array>
#include <cstdint>
#include <vector>

#include "board/block_base.h"
#include "board/block_link.h"
#include "board/board_fx.h"
#include "board/endless_board.h"
#include "board/game_layout.h"
#include "board/model_mgr.h"

class HPBlock;

// What kind of special block fired (used by the game screen).
enum class BuffEffect : int { Atk = 0, RandomDir = 1, Bomb = 2 };

// A fixed-capacity queue of tile indices, reused (no allocation). Each entry also carries the
// kind of firing that queued it, so that hits queued by a beam keep a beam's damage even when
// a bomb it sets off queues its own targets behind them.
class IndexQueue {
 public:
  static constexpr std::size_t kCapacity = 512;
  // Appends; false (and dropped) when full.
  bool Enqueue(short index, BuffEffect effect = BuffEffect::Atk);
  bool Dequeue(short& index);
  bool Dequeue(short& index, BuffEffect& effect);
  bool Contains(short index) const;
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<short, kCapacity> items_{};
  std::array<BuffEffect, kCapacity> effects_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

class BlockMgr {
 public:
  static constexpr int DefultHeight = 10;
  static constexpr int _BomLine = 9;
  static constexpr int _Bom2Line = 18;

  BlockMgr();
  BlockMgr(const BlockMgr&) = delete;
  BlockMgr& operator=(const BlockMgr&) = delete;

  // Registers a block under its index (nothing when the index is taken); with IsClearPer it
  // also joins the undo snapshot, which starts afresh when the board was empty.
  void Add(BlockBase* block, bool IsClearPer);
  // Takes the block at `index` off the board, returns it to its pool and scores it.
  void Remove(short index);
  void Remove(BlockBase* item);
  bool TryGetValue(short index, BlockBase*& block) const;
  BlockLink* GetLink(int tilex, int tiley) { return _LinkMgr.GetLink(tilex, tiley); }
  void AddData(int h, std::uint16_t index, BlockType _Type, int _Num) {
    _ModelMgr.AddData(h, index, _Type, _Num);
  }

  // Starts a board: the first rows of the model (in endless mode, up to a saved height).
  void InitBlock(int savedHeight = 0);
  // Takes model rows up to MaxHeight - 1 onto the board, generating row `defult` first.
  void UpdateLoadBlock(int defult, bool isNoneAddBlock);
  // The descent at the end of a round; true when a hit-point block reached the launch line.
  // lastPush: a hit-point block stood in rows 0 to 2.
  bool DownBoxing(bool& lastPush);
  // Spends the special blocks that reached the bottom rows (index 10 or less).
  void ClearLastLayerBuff();
  void ChangeLine();
  // Each drawn frame: the blocks' labels.
  void Update();
  // True when `block` stands on the board under its own index.
  bool OnBoard(const BlockBase* block) const {
    return block != nullptr && At(block->index) == block;
  }
  // Empties the board, returning the blocks to their pools when isReset.
  void ClearAllBlock(bool isReset);
  void ModelClear() { _ModelMgr.Clear(); }
  void InitLink();

  // True when the level is cleared: no model rows and no hit-point block with hit points.
  bool GameOver() const;
  int GetAllBoxNum() const { return _ModelMgr.AllBoxNum(); }
  // Hit-point blocks on the board, released or not.
  int GetLastBoxNum() const;
  // True when row 9 holds a block.
  bool LastCengHaveBlock() const;

  // Screen bomb (height 0: a third of every block's hit points, rounded up) or clearing rows
  // (the row `height` when clearOneLine, else every row below `height`).
  void ScreenBom(int height, bool clearOneLine);
  // Destroys the hit-point blocks of the lowest row that holds one.
  void BomLine();
  // Appends the index of every block `func` accepts to BuffedBlock.
  template <class Func>
  void ReleaseBuff(Func&& func, BuffEffect buffEffect, IndexQueue& BuffedBlock) {
    for (BlockBase* block : table_) {
      if (block != nullptr && func(block)) BuffedBlock.Enqueue(block->index, buffEffect);
    }
  }
  // Undo: the board as it stood at the start of the round.
  void PerGroup();
  // The endless game on this board: rounds played, score and balls as given, the model's
  // height (0 while it is the first screen's) and the board from row 1 up.
  EndlessBoard Snapshot(int roundsPlayed, int score, int ballCount) const;
  // Scoring of a removed hit-point block.
  void AddScore(BlockBase* item);

  bool _IsNone() const { return blocks_list.empty(); }
  // The lowest listed block stands above row 5.
  bool _LastHeight() const { return !blocks_list.empty() && blocks_list.front()->y > 5; }

  // The hit-point part of a block, or null.
  static HPBlock* AsHP(BlockBase* block);
  static bool IsBuff(const BlockBase* block);

  // The world this board reports to; blocks placed on it report there too.
  void SetWorld(BoardWorld* w) {
    world = w;
    _ModelMgr.world = w;
  }
  // The pools this board's blocks come from and go back to, and the stream its level model
  // draws endless rows from (its world's).
  void SetPools(PoolsMgr& p, engine::RandomStream& random) {
    pools = &p;
    _ModelMgr.pools = &p;
    _ModelMgr.random = &random;
  }
  BoardWorld* world = nullptr;
  PoolsMgr* pools = nullptr;

  BlockLinkMgr _LinkMgr;
  ModelMgr _ModelMgr;
  int MaxHeight = DefultHeight;
  // Whether the last DownBoxing changed the board: a block moved down or a new row came in.
  // A board held up by fixed blocks does not change.
  bool _BoardMoved = false;
  std::vector<BlockBase*> blocks_list;
  std::vector<BlockBase*> downblocks;
  std::vector<BlockBase*> PreBlocksList;
  int offYUpdate = 0;
  // The effects the blocks asked for (drawn by the board's pictures).
  BoardFx fx;
  // Scratch copy of blocks_list for walks during which hits may remove blocks.
  std::vector<BlockBase*> walk_;

 private:
  // Tile indices that can hold a block: row 9 down to three rows below the board, which
  // blocks pass through only on their way out.
  static constexpr int kLowest = -3 * GameLayout::row;
  static constexpr int kHighest = GameLayout::kTiles - 1;
  static bool InTable(int index) { return index >= kLowest && index <= kHighest; }
  BlockBase*& Slot(int index) { return table_[static_cast<std::size_t>(index - kLowest)]; }
  BlockBase* At(int index) const {
    return InTable(index) ? table_[static_cast<std::size_t>(index - kLowest)] : nullptr;
  }
  void Erase(int index, const BlockBase* block);
  void ListErase(const BlockBase* block);
  void PushToScreen(BlockBase* block);
  bool DescendOnce(bool& lastPush);

  std::array<BlockBase*, kHighest - kLowest + 1> table_{};
  int tableCount_ = 0;
};
