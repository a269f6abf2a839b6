/*
 * Runs the board's life cycle: model rows become pooled blocks, a round's end moves them down,
 * tools damage them, and undo or saving reads them back. A block on the board is held twice, in
 * the table for lookup by tile and in blocks_list for ordered walks, so Add and Remove must change
 * both. The link grid is a third view that goes stale until PushContent runs, which is why moves
 * end with InitLink. The scratch lists downblocks and walk_ are shared between methods, and pools
 * must be set before blocks are loaded or removed.
 */
#include "board/block_mgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_world.h"
#include "board/bomb_block.h"
#include "board/buff_block.h"
#include "board/endless_board.h"
#include "board/game_layout.h"
#include "board/hp_block.h"
#include "engine/log.h"

bool IndexQueue::Enqueue(short index, BuffEffect effect) {
  if (count_ >= kCapacity) {
    engine::Log::Error("block queue full");
    return false;
  }
  // Ring buffer: the write position wraps past the end, so head 510 with 3 entries writes at 513 %
  // 512 = 1.
  const std::size_t at = (head_ + count_) % kCapacity;
  items_[at] = index;
  effects_[at] = effect;
  ++count_;
  return true;
}

bool IndexQueue::Dequeue(short& index) {
  BuffEffect effect{};
  return Dequeue(index, effect);
}

bool IndexQueue::Dequeue(short& index, BuffEffect& effect) {
  // On an empty queue both outputs keep their old values, so callers must check the result.
  if (count_ == 0) return false;
  index = items_[head_];
  effect = effects_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return true;
}

bool IndexQueue::Contains(short index) const {
  for (std::size_t i = 0; i < count_; ++i) {
    if (items_[(head_ + i) % kCapacity] == index) return true;
  }
  return false;
}

BlockMgr::BlockMgr() {
  // A slot holds at most one block, so the table's size is enough room for blocks_list and for the
  // copies made of it.
  blocks_list.reserve(table_.size());
  downblocks.reserve(table_.size());
  PreBlocksList.reserve(table_.size());
  walk_.reserve(table_.size());
}

HPBlock* BlockMgr::AsHP(BlockBase* block) {
  return dynamic_cast<HPBlock*>(block);
}

bool BlockMgr::IsBuff(const BlockBase* block) {
  return dynamic_cast<const BuffBlock*>(block) != nullptr;
}

void BlockMgr::Add(BlockBase* block, bool IsClearPer) {
  if (block == nullptr) return;
  if (world != nullptr) block->world = world;
  if (!InTable(block->index)) {
    engine::Log::Error("block outside the board: " + std::to_string(block->index));
    return;
  }
  if (Slot(block->index) != nullptr) return;
  if (IsClearPer) {
    // This test must come before tableCount_ grows: the first block put on an empty board drops
    // the previous round's snapshot, and the ones after it join the new one.
    if (tableCount_ == 0) PreBlocksList.clear();
    PreBlocksList.push_back(block);
  }
  Slot(block->index) = block;
  ++tableCount_;
  blocks_list.push_back(block);
  block->SavePreData();
}

// Empties the slot if it holds `block`, or whatever it holds when `block` is null. The comparison
// protects a different block that has taken the tile, and tableCount_ drops only when a slot was
// really emptied.
void BlockMgr::Erase(int index, const BlockBase* block) {
  if (!InTable(index)) return;
  BlockBase*& slot = Slot(index);
  if (slot != nullptr && (block == nullptr || slot == block)) {
    slot = nullptr;
    --tableCount_;
  }
}

void BlockMgr::ListErase(const BlockBase* block) {
  auto it = std::find(blocks_list.begin(), blocks_list.end(), block);
  // Erasing in place keeps the order of the list, which BomLine and _LastHeight need to find the
  // lowest block first.
  if (it != blocks_list.end()) blocks_list.erase(it);
}

void BlockMgr::Remove(short index) {
  BlockBase* block = At(index);
  if (block == nullptr) return;
  if (block->index != index) {
    engine::Log::Error("逻辑有bug");
    // Remove(item) clears the slot of the block's own index, so the slot it was found under must
    // be emptied here or it would go on naming a pooled block.
    Erase(index, block);
  }
  Remove(block);
}

void BlockMgr::Remove(BlockBase* item) {
  if (item == nullptr) return;
  pools->ResetValue(item);
  ListErase(item);
  Erase(item->index, item);
  // Scoring comes last, when the block is off the list and table, so effects it sets off no longer
  // find it on the board.
  AddScore(item);
}

void BlockMgr::AddScore(BlockBase* item) {
  if (AsHP(item) == nullptr) return;
  if (world != nullptr) world->AddScore();
  item->AddScore();
}

bool BlockMgr::TryGetValue(short index, BlockBase*& block) const {
  block = At(index);
  return block != nullptr;
}

void BlockMgr::InitBlock(int savedHeight) {
  offYUpdate = 0;
  const bool endless = world != nullptr && world->IsEndless();
  if (endless && savedHeight > DefultHeight) {
    MaxHeight = savedHeight;
    // A saved endless board already has its rows in the model, so they are taken up to the saved
    // height without asking InitData for another.
    UpdateLoadBlock(0, true);
  } else {
    MaxHeight = DefultHeight;
    UpdateLoadBlock(0, false);
  }
}

void BlockMgr::PushToScreen(BlockBase* block) {
  if (world != nullptr) {
    world->Push(block);
  } else {
    Add(block, true);
  }
}

// A descent passes the old height: with MaxHeight raised from 10 to 11, `defult` is 10 and the
// walk covers rows 10 - offYUpdate to 10. The start of a board passes 0 and walks from the bottom.
void BlockMgr::UpdateLoadBlock(int defult, bool isNoneAddBlock) {
  if (defult != 0) {
    _ModelMgr.InitData(defult);
  } else if (!isNoneAddBlock) {
    _ModelMgr.InitData(MaxHeight - 1);
  }
  for (int d = defult - offYUpdate; d <= MaxHeight - 1; ++d) {
    ModelMgr::Row* row = nullptr;
    if (!_ModelMgr.TryGetValue(d, row) || row == nullptr) continue;
    if (row->empty()) {
      _ModelMgr.Remove(d);
      continue;
    }
    bool heldBack = false;
    // Walking backwards lets a taken record be erased without shifting those still to visit, and
    // it gives the list its order within a row, highest index first.
    for (std::size_t i = row->size(); i-- > 0;) {
      BlockData* record = (*row)[i];
      const int tile = record->_Index;
      // A record above row 9 waits until row 9 of its column is free.
      if (GameLayout::Row(tile) > GameLayout::MaxVis &&
          At(GameLayout::GetIndex(GameLayout::Column(tile), GameLayout::MaxVis)) != nullptr) {
        heldBack = true;
        continue;
      }
      IPool* pooled = pools->GetValue(static_cast<PoolType>(record->_Type));
      if (BlockBase* block = dynamic_cast<BlockBase*>(pooled)) {
        // The world must be set after the block leaves its pool, since being taken out clears it,
        // and before SetValue places the block.
        block->world = world;
        block->SetValue(record->_Num, tile);
        PushToScreen(block);
      } else {
        engine::Log::Error("block code without a class: " +
                           std::to_string(static_cast<int>(record->_Type)));
      }
      pools->ResetValue(record);
      row->erase(row->begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (heldBack) {
      // Starts later walks one row lower so that they reach the waiting records: if row 10 is held
      // back, the next call, with `defult` 11, starts at 11 - 1 = 10. InitBlock sets the offset
      // back to 0.
      ++offYUpdate;
    } else {
      _ModelMgr.Remove(d);
    }
  }
  _LinkMgr.PushContent([this](short index) { return At(index); });
}

bool BlockMgr::DescendOnce(bool& lastPush) {
  bool lost = false;
  downblocks.clear();
  for (BlockBase* block : blocks_list) {
    // The index before the move is kept, because DownBoxing changes block->index while the table
    // still files the block under the old one.
    const short key = block->index;
    if (block->DownBoxing(static_cast<short>(key - GameLayout::row))) {
      // Frees the tile during the walk, not after it; blocks come lowest row first, so one listed
      // later can move into the place just left.
      Erase(key, block);
      _BoardMoved = true;
    }
    downblocks.push_back(block);
    const bool hp = AsHP(block) != nullptr;
    // Judged by the tile before the move: 9 to 17 is row 1, from which a block drops to row 0.
    if (key <= 17 && hp) lost = true;
    if (key <= 26 && hp) lastPush = true;
  }
  // The table is rebuilt from downblocks because moved blocks are not yet filed under their new
  // tiles. Adding them to an empty board also starts the new undo snapshot, so this is the state
  // PerGroup returns to.
  ClearAllBlock(false);
  for (BlockBase* block : downblocks) Add(block, true);
  if (!LastCengHaveBlock()) {
    const int old = MaxHeight;
    const std::size_t before = blocks_list.size();
    MaxHeight += 1;
    UpdateLoadBlock(old, false);
    if (blocks_list.size() != before) _BoardMoved = true;
  }
  return lost;
}

bool BlockMgr::DownBoxing(bool& lastPush) {
  lastPush = false;
  _BoardMoved = false;
  bool lost = DescendOnce(lastPush);
  // An empty board descends again until the next rows come into view (bounded, in case a
  // model row can never be taken).
  for (int guard = 0; _IsNone() && _ModelMgr.Count() > 0 && guard < 1000; ++guard) {
    // The call stands left of || so that the descent still runs when an earlier one has already
    // set `lost`.
    lost = DescendOnce(lastPush) || lost;
  }
  // Blocks moved: the tiles must name them where they now stand, also when no new row came.
  InitLink();
  return lost;
}

void BlockMgr::ClearLastLayerBuff() {
  // Removal shortens blocks_list: walk a copy.
  walk_.assign(blocks_list.begin(), blocks_list.end());
  for (BlockBase* block : walk_) {
    BuffBlock* buff = dynamic_cast<BuffBlock*>(block);
    if (buff == nullptr || buff->index > 10 || !OnBoard(buff)) continue;
    buff->ClearBuff(nullptr);
    if (OnBoard(buff)) Remove(buff);  // without a game screen to remove it
  }
  walk_.clear();
}

void BlockMgr::ChangeLine() {
  for (BlockBase* block : blocks_list) block->UpdateLine(blocks_list);
}

void BlockMgr::Update() {
  for (BlockBase* block : blocks_list) block->UpdateHP();
}

void BlockMgr::ClearAllBlock(bool isReset) {
  if (isReset) {
    for (BlockBase* block : blocks_list) pools->ResetValue(block);
  }
  table_.fill(nullptr);
  tableCount_ = 0;
  blocks_list.clear();
}

void BlockMgr::InitLink() {
  _LinkMgr.PushContent([this](short index) { return At(index); });
}

bool BlockMgr::GameOver() const {
  if (_ModelMgr.Count() > 0) return false;
  for (BlockBase* block : blocks_list) {
    // Special blocks do not hold up the end of a level, nor do hit-point blocks at zero that still
    // await removal.
    if (HPBlock* hp = AsHP(block); hp != nullptr && hp->HP() >= 1) return false;
  }
  return true;
}

int BlockMgr::GetLastBoxNum() const {
  return static_cast<int>(std::count_if(blocks_list.begin(), blocks_list.end(),
                                        [](BlockBase* b) { return AsHP(b) != nullptr; }));
}

bool BlockMgr::LastCengHaveBlock() const {
  for (int col = 0; col < GameLayout::row; ++col) {
    if (At(GameLayout::GetIndex(col, GameLayout::MaxVis)) != nullptr) return true;
  }
  return false;
}

void BlockMgr::ScreenBom(int height, bool clearOneLine) {
  downblocks.clear();
  // A bomb that this destroys explodes at once and removes blocks from blocks_list: walk a
  // copy, and skip what has left the board meanwhile.
  walk_.assign(blocks_list.begin(), blocks_list.end());
  for (std::size_t i = walk_.size(); i-- > 0;) {
    if (!OnBoard(walk_[i])) continue;
    HPBlock* hp = AsHP(walk_[i]);
    if (hp == nullptr || hp->_Release()) continue;
    const bool hit = height == 0 || (clearOneLine ? hp->y == height : hp->y < height);
    if (!hit) continue;
    // Height 0 takes a third, rounded up: 10 hit points give 3.33, so 4 are lost, and a block with
    // 1 loses it. Other heights take all the hit points.
    const int d =
        height != 0 ? hp->HP() : static_cast<int>(std::ceil(static_cast<float>(hp->HP()) * 0.333f));
    if (hp->SubHP(d, true)) downblocks.push_back(hp);
  }
  walk_.clear();
  for (BlockBase* block : downblocks) {
    // An explosion during the walk may already have removed a collected block; the check keeps it
    // from being returned to its pool and scored twice.
    if (OnBoard(block)) Remove(block);
  }
  ChangeLine();
  downblocks.clear();
  GameOver();
}

void BlockMgr::BomLine() {
  for (BlockBase* block : blocks_list) {
    if (AsHP(block) == nullptr) continue;
    // The row is copied first because ScreenBom may send this block back to its pool. It also
    // shortens blocks_list, so the loop must return afterwards and not step on.
    const int row = block->y;
    ScreenBom(row, true);
    if (world != nullptr) {
      auto inRow = [row](BlockBase* b) { return b->y == row; };
      BombOnePai::AddBuffs(*world, row, inRow);
    }
    return;
  }
}

void BlockMgr::PerGroup() {
  if (PreBlocksList.empty()) return;
  ClearAllBlock(false);
  for (BlockBase* block : PreBlocksList) {
    // A block destroyed in the round waits in its pool: take it back out first.
    if (block->_Reseted()) {
      // Left in the pool, the block could be handed out again while it stands on the board.
      if (PoolBase* pool = pools->Find(block->_PoolType())) pool->Withdraw(block);
    }
    block->CopyPreData();
    // Passing false leaves PreBlocksList alone; changing it here would break the loop that walks
    // it, and the same snapshot can then be restored again.
    Add(block, false);
  }
  InitLink();
}

EndlessBoard BlockMgr::Snapshot(int roundsPlayed, int score, int ballCount) const {
  EndlessBoard data;
  data.EndLessHeight = MaxHeight == DefultHeight ? 0 : MaxHeight;
  data.EndLessIndex = roundsPlayed;
  data.EndLessScore = score;
  data.EndLessBallNum = ballCount;
  data.BlockTypeArr.assign(GameLayout::kTiles, 0);
  // Entry j is rebuilt at tile j + 9, so the board from row 1 up is stored at tile - 9 and
  // comes back where it stood (row 0 never holds a brick). Tile order, as the rebuild hands
  // the numbers out, so that every number comes back to its own block.
  for (int i = _BomLine; i < _BomLine + GameLayout::kTiles; ++i) {
    // A block on tile 12 goes to entry 3. Indices from 90 up lie outside the table, so At gives
    // null and their entries stay 0.
    BlockBase* block = At(i);
    if (block == nullptr) continue;
    const int code = static_cast<int>(block->_Type());
    data.BlockTypeArr[static_cast<std::size_t>(i - _BomLine)] = static_cast<std::uint8_t>(code);
    // Numbers are packed without gaps for kinds that take none, so a reader must apply the same
    // TakesNumber test to stay in step.
    if (LevelCodes::TakesNumber(code)) data.BlockNumArr.push_back(block->GetCfgNum());
  }
  return data;
}
