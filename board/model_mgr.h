#pragma once
// The level model: the blocks not yet on the board, row by row, as pooled records; and, in
// endless mode, the random generator of each new row.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "board/block_type.h"
#include "board/pools.h"
#include "engine/random.h"

// One waiting block of the model (a pooled record of kind BlockData).
class BoardWorld;
class BlockData : public IPool {
 public:
  std::uint16_t _Index = 0;  // tile index
  BlockType _Type = BlockType::BlankBlock;
  int _Num = 0;  // the block's number as the level gives it

  PoolType _PoolType() const override { return PoolType::BlockData; }
  // Sets the three values; returns the record.
  BlockData* SetValue(std::uint16_t index, BlockType type, int num);
  // Back to index 0, blank, number 0.
  void Reset() override;
  // Records are never disposed: reports "not implemented".
  void Dispose() override;
  bool _Reseted() const override { return reseted_; }
  void _Reseted(bool value) override { reseted_ = value; }

  // Takes a record from the pool (the kind is registered on first use).
  static BlockData* Take(PoolsMgr& pools);

 private:
  bool reseted_ = false;
};

class ModelMgr {
 public:
  using Row = std::vector<BlockData*>;

  // The ordinary endless blocks: the square and the four triangles.
  static constexpr std::array<int, 5> box = {1, 3, 4, 5, 6};

  ModelMgr() = default;
  ~ModelMgr();
  ModelMgr(const ModelMgr&) = delete;
  ModelMgr& operator=(const ModelMgr&) = delete;

  // Appends a record (index, type, num) to row h, creating the row when it is new.
  void AddData(int h, std::uint16_t index, BlockType type, int num);
  // Returns every record to the pool and removes every row.
  void Clear();
  // Number of rows held.
  int Count() const { return static_cast<int>(_BlockData.size()); }
  // Records over all rows, not counting codes 18, 19, 21 and 24 (the star thresholds' count).
  int AllBoxNum() const;
  // The row i, or false when it is not held. The list stays owned by the model.
  bool TryGetValue(int i, Row*& list);
  // Drops row i; records still in it go back to the pool.
  void Remove(int i);

  // Endless mode: generates row heightNum with blocks numbered heightNum - 8. Level mode: nothing.
  void InitData(int heightNum);
  // Generates one endless row h with number num (see the .cpp for the table of counts).
  void RandomBox(int heightNum, short num);
  // From number 28 on: one special block with probability 1/4.
  void AddBuff(int num);
  // One AddBlock in a free column; addBox = heightNum.
  void AddBox(int heightNum);
  // Empties BoxList.
  void RandomClear();
  // Puts `num` blocks into free columns of BoxList: code `type`, or a code of `box` when 0.
  void SetListNum(int num, int type);

  // Whether the model generates endless rows (read from the profile's mode by default).
  bool IsEndless() const;
  // Tests and tools set the mode directly; -1 follows the profile again.
  void ForceEndless(int endless) { forcedEndless_ = endless; }

  std::map<int, Row> _BlockData;  // the waiting blocks by model row
  std::array<int, 9> BoxList{};   // the endless row under construction, by column; 0 = empty
  int addBox = 0;                 // the endless model row generated last
  BoardWorld* world = nullptr;    // the board the model feeds (its mode)
  PoolsMgr* pools = nullptr;      // where its records come from (its board's pools)
  engine::RandomStream* random = nullptr;  // what endless rows are drawn from

 private:
  // Removed rows are kept as map nodes so that a new row reuses one without allocating.
  std::vector<std::map<int, Row>::node_type> spare_;
  int forcedEndless_ = -1;
};
