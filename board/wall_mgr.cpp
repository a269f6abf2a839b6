/*
 * Fills four slots in push order, so the walls must arrive in index order; a fifth is ignored.
 */
#include "board/wall_mgr.h"

void WallMgr::Push(BlockBase* block) {
  for (WallBlock*& slot : wallBlocks) {
    if (slot != nullptr) continue;
    slot = dynamic_cast<WallBlock*>(block);
    return;
  }
}

WallBlock* WallMgr::operator[](int i) const {
  return i >= 0 && i < 4 ? wallBlocks[static_cast<std::size_t>(i)] : nullptr;
}

void WallMgr::Play(int index) {
  if (index >= 0 && index < 4) ++flashes[static_cast<std::size_t>(index)];
}
