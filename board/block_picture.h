#pragma once
// How each block kind is pictured: its picture in the interface package and the shape the
// board painter draws in its place when the package lacks it. A new block kind adds its row
// here; the painter needs nothing else.
#include <array>
#include <string_view>

#include "board/block_type.h"

// The painter's own drawing of a kind: a rounded square, one of the four triangles (named by
// the corner of the right angle), a bomb frame, or a ring with a mark.
enum class BlockLook : int {
  Square,
  Double,
  Fixed,
  TriLD,
  TriRD,
  TriRU,
  TriLU,
  Bomb,
  RingRow,     // a beam along the row
  RingColumn,  // a beam along the column
  RingCross,   // both
  RingPlus,    // adds balls
  RingDot,     // throws the ball in a random direction
};

struct BlockPicture {
  BlockType type;
  std::string_view name;  // picture of the package; its prefix when coloured
  bool coloured;          // the colour class of the block's number (0..6) is appended
  BlockLook look;
};

inline constexpr std::array<BlockPicture, 18> kBlockPictures = {{
    {BlockType::HPBlock, "brick_", true, BlockLook::Square},
    {BlockType::ZfxBlock, "brick_", true, BlockLook::Square},
    {BlockType::ZfxBlockDouble, "brick2_", true, BlockLook::Double},
    {BlockType::FixedBlock, "fixed_", true, BlockLook::Fixed},
    {BlockType::LeftDownTrigngle, "tri_ld_", true, BlockLook::TriLD},
    {BlockType::RightDownTrigngle, "tri_rd_", true, BlockLook::TriRD},
    {BlockType::RightUpTrigngle, "tri_ru_", true, BlockLook::TriRU},
    {BlockType::LeftUpTrigngle, "tri_lu_", true, BlockLook::TriLU},
    {BlockType::BombOnePai, "bomb_BombOnePai_", true, BlockLook::Bomb},
    {BlockType::BombOneRow, "bomb_BombOneRow_", true, BlockLook::Bomb},
    {BlockType::BombShiZi, "bomb_BombShiZi_", true, BlockLook::Bomb},
    {BlockType::Bomb3x3, "bomb_Bomb3x3_", true, BlockLook::Bomb},
    {BlockType::AtkOnePai, "buff_AtkOnePai", false, BlockLook::RingRow},
    {BlockType::AtkOneRow, "buff_AtkOneRow", false, BlockLook::RingColumn},
    {BlockType::AtkShiZi, "buff_AtkShiZi", false, BlockLook::RingCross},
    {BlockType::AddBlock, "buff_AddBlock", false, BlockLook::RingPlus},
    {BlockType::RandomDirBlock, "buff_RandomDirBlock", false, BlockLook::RingDot},
    {BlockType::ShowAddBlock, "buff_ShowAddBlock", false, BlockLook::RingPlus},
}};

// Row of kBlockPictures for a kind; -1 for kinds without a picture (walls, empty tiles).
constexpr int PictureIndex(BlockType type) {
  for (std::size_t i = 0; i < kBlockPictures.size(); ++i) {
    if (kBlockPictures[i].type == type) return static_cast<int>(i);
  }
  return -1;
}
