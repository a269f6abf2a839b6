/*
 * Keeps waiting blocks as pooled records grouped by row, and in endless mode fills new rows at
 * random. InitData passes a height to RandomBox, which drafts one code per column in BoxList
 * through SetListNum and AddBuff, then turns the filled columns into records with AddData. Remove
 * gives records back, so pools must be set before the first AddData and stay valid while rows are
 * held.
 */
#include "board/model_mgr.h"

#include "board/board_world.h"
#include "engine/log.h"
#include "engine/random.h"

BlockData* BlockData::SetValue(std::uint16_t index, BlockType type, int num) {
  _Index = index;
  _Type = type;
  _Num = num;
  return this;
}

void BlockData::Reset() {
  _Index = 0;
  _Type = BlockType::BlankBlock;
  _Num = 0;
}

void BlockData::Dispose() {
  engine::Log::Error("BlockData.Dispose: not implemented");
}

// GetValue answers null for a kind with no class and AddData dereferences the result at once, so
// the factory is registered before the first request.
BlockData* BlockData::Take(PoolsMgr& pools) {
  static const bool registered = [] {
    PoolsMgr::SetFactory(PoolType::BlockData,
                         []() -> std::unique_ptr<IPool> { return std::make_unique<BlockData>(); });
    return true;
  }();
  (void)registered;
  return pools.GetValue<BlockData>(PoolType::BlockData);
}

ModelMgr::~ModelMgr() {
  Clear();
}

void ModelMgr::AddData(int h, std::uint16_t index, BlockType type, int num) {
  BlockData* record = BlockData::Take(*pools)->SetValue(index, type, num);
  auto it = _BlockData.find(h);
  if (it == _BlockData.end()) {
    if (!spare_.empty()) {
      // The key can be changed only while the node is outside the map; the reused vector keeps its
      // capacity.
      auto node = std::move(spare_.back());
      spare_.pop_back();
      node.key() = h;
      node.mapped().clear();
      it = _BlockData.insert(std::move(node)).position;
    } else {
      it = _BlockData.emplace(h, Row{}).first;
      it->second.reserve(9);
    }
  }
  it->second.push_back(record);
}

void ModelMgr::Clear() {
  while (!_BlockData.empty()) Remove(_BlockData.begin()->first);
}

int ModelMgr::AllBoxNum() const {
  int n = 0;
  for (const auto& [row, list] : _BlockData) {
    for (const BlockData* r : list) {
      switch (r->_Type) {
        case BlockType::AtkOnePai:
        case BlockType::AtkOneRow:
        case BlockType::AddBlock:
        case BlockType::RandomDirBlock:
          break;
        default:
          ++n;
      }
    }
  }
  return n;
}

bool ModelMgr::TryGetValue(int i, Row*& list) {
  auto it = _BlockData.find(i);
  if (it == _BlockData.end()) {
    list = nullptr;
    return false;
  }
  list = &it->second;
  return true;
}

void ModelMgr::Remove(int i) {
  auto it = _BlockData.find(i);
  if (it == _BlockData.end()) return;
  for (BlockData* r : it->second) pools->ResetValue(r);
  it->second.clear();
  spare_.push_back(_BlockData.extract(it));
}

bool ModelMgr::IsEndless() const {
  if (forcedEndless_ >= 0) return forcedEndless_ != 0;
  return world != nullptr && world->IsEndless();
}

void ModelMgr::InitData(int heightNum) {
  if (!IsEndless()) return;
  RandomBox(heightNum, static_cast<short>(heightNum - 8));
}

void ModelMgr::RandomBox(int heightNum, short num) {
  RandomClear();
  // Ordinary blocks per row grow with the height: [min, max] inclusive.
  int n;
  if (heightNum <= 29) {
    n = random->Range(2, 5);
  } else if (heightNum <= 59) {
    n = random->Range(3, 5);
  } else if (heightNum <= 89) {
    n = random->Range(3, 6);
  } else if (heightNum <= 119) {
    n = random->Range(4, 6);
  } else if (heightNum <= 149) {
    n = random->Range(4, 7);
  } else if (heightNum <= 179) {
    n = random->Range(5, 7);
  } else {
    n = 6;
  }
  // Height 40 draws 3 or 4, since Range excludes its upper bound; as a multiple of 5 it gives one
  // to ZfxBlockDouble, leaving 2 or 3 for ordinary blocks. With the AddBlock and a possible
  // special block, a row fills at most 8 of its 9 columns.
  if (heightNum % 5 == 0) {
    SetListNum(1, static_cast<int>(BlockType::ZfxBlockDouble));
    --n;
  }
  SetListNum(n, 0);
  SetListNum(1, static_cast<int>(BlockType::AddBlock));
  addBox = heightNum;
  AddBuff(num);
  for (int i = 0; i < 9; ++i) {
    if (BoxList[i] != 0) {
      // Tiles 81 to 89 form grid row 9, so draft column i becomes grid column i.
      AddData(heightNum, static_cast<std::uint16_t>(81 + i), static_cast<BlockType>(BoxList[i]),
              num);
    }
  }
}

void ModelMgr::AddBuff(int num) {
  // InitData passes height - 8, so 28 is first reached at height 36.
  if (num < 28) return;
  if (random->Range(0, 4) != 0) return;
  const int code = random->Range(0, 2) == 1 ? random->Range(7, 11) : random->Range(18, 22);
  SetListNum(1, code);
}

void ModelMgr::AddBox(int heightNum) {
  SetListNum(1, static_cast<int>(BlockType::AddBlock));
  addBox = heightNum;
}

void ModelMgr::RandomClear() {
  BoxList.fill(0);
}

void ModelMgr::SetListNum(int num, int type) {
  for (int placed = 0; placed < num; ++placed) {
    // The draw below repeats until it hits an empty column and would never end on a full row,
    // hence the count first.
    int free = 0;
    for (int c : BoxList) free += c == 0 ? 1 : 0;
    if (free == 0) {
      engine::Log::Error("endless row is full; block not placed");
      return;
    }
    int col;
    do {
      col = random->Range(0, 9);
    } while (BoxList[col] != 0);
    BoxList[col] = type != 0 ? type : box[random->Range(0, static_cast<int>(box.size()))];
  }
}
