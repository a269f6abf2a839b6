/*
 * Builds the tile graph by storing in each link pointers to its neighbours inside the same `datas`
 * array. The pointers stay valid because the array never moves and the manager cannot be copied.
 */
#include "board/block_link.h"

namespace {
using Member = BlockLink* BlockLink::*;
// The order must match LinkDir and kLinkOffsets, since a direction number indexes all of them.
constexpr std::array<Member, 9> kNeighbours = {&BlockLink::_LU, &BlockLink::_CU, &BlockLink::_RU,
                                               &BlockLink::_LC, &BlockLink::_CC, &BlockLink::_RC,
                                               &BlockLink::_LD, &BlockLink::_CD, &BlockLink::_RD};
}  // namespace

BlockLink* BlockLink::operator[](int dir) const {
  if (dir < 0 || dir >= LinkDir::MAX) return nullptr;
  return this->*kNeighbours[dir];
}

void BlockLink::Set(int dir, BlockLink* link) {
  if (dir < 0 || dir >= LinkDir::MAX) return;
  this->*kNeighbours[dir] = link;
}

BlockLinkMgr::BlockLinkMgr() {
  Init();
}

void BlockLinkMgr::Init() {
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      BlockLink& link = datas[x + kColumns * y];
      // Clears old neighbours, content and version, so directions that Link skips stay null.
      link = BlockLink{};
      link._X = x;
      link._Y = y;
    }
  }
  for (BlockLink& link : datas) {
    for (int dir = 0; dir < LinkDir::MAX; ++dir)
      Link(link, kLinkOffsets[dir][0], kLinkOffsets[dir][1], dir);
  }
}

void BlockLinkMgr::Link(BlockLink& temp, int diffx, int diffy, int dir) {
  // Compared as unsigned, so that negative tiles fail as well.
  unsigned x = static_cast<unsigned>(temp._X + diffx);
  unsigned y = static_cast<unsigned>(temp._Y + diffy);
  // Column -1 wraps to a huge unsigned value and fails. Without the test, going right from tile
  // (0, 1) would give index 8, which is tile (8, 0) on the opposite edge.
  if (x <= 8u && y <= 10u) temp.Set(dir, &datas[x + kColumns * y]);
}

bool BlockLinkMgr::CheckXY(int x, int y) {
  return x >= 0 && x < kColumns && y >= 0 && y < kRows;
}

BlockLink* BlockLinkMgr::GetLink(int x, int y) {
  long index = static_cast<long>(x) + static_cast<long>(kColumns) * y;
  // Only the combined index is tested: (9, 0) yields index 9, the link of tile (0, 1). CheckXY
  // tests column and row separately.
  if (index < 0 || index >= kCount) return nullptr;
  return &datas[static_cast<std::size_t>(index)];
}
