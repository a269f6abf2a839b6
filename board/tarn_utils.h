#pragma once
// Tile look-up of a position and the two contact queries of a ball.
#include <span>

#include "board/inline_list.h"
#include "engine/vector2.h"

class Ball;
class WallBlock;

// Indices reported by one neighbourhood query: at most one per direction.
using HitIndexList = InlineList<short, 9>;

namespace TarnUtils {

using engine::Vector2;

class Utils {
 public:
  // Column of the tile under pos: floor(9 - x/68), 0 when negative. May exceed 8.
  static int TileX(Vector2 pos);
  // Row of the tile under pos: floor(11 - y/68), 0 when negative. y <= 0 gives 11 or more.
  static int TileY(Vector2 pos);
  // The floats x with TileX of x equal to `column`, and the floats y with TileY equal to
  // `row`: [lo, hi], ends included (infinite for the clamped ends; empty, lo > hi, far off the
  // board). A ball that stays inside both spans stays on its tile, which saves the divisions
  // of the look-up.
  static void ColumnSpan(int column, float& lo, float& hi);
  static void RowSpan(int row, float& lo, float& hi);

  // Asks the ball's nine neighbours (LinkDir order) for a hit. Every index that hits is
  // appended to hitIndexs; the deepest hit (the first among equals) gives hitPoint, normal (the
  // new direction) and hitindex, and any other shape hit in the same step that the ball would
  // still head into bounces it on from there. True when anything was hit.
  static bool GetFit(Ball& ball, Vector2& hitPoint, Vector2& normal, HitIndexList& hitIndexs,
                     short& hitindex);
  // The first wall whose line the ball's path from _Pos to endPos meets: true with the hit
  // position and the wall's normal; false with both (0, 0).
  static bool GetFit(Ball& ball, std::span<WallBlock* const> _blocks, Vector2& _bomPos,
                     Vector2& _bomNormal);
};

}  // namespace TarnUtils
