#include "board/tarn_utils.h"

#include <cmath>

#include "board/ball.h"
#include "board/block_base.h"
#include "board/common_utils.h"
#include "board/game_layout.h"
#include "board/wall_block.h"

namespace TarnUtils {

namespace {
// floor(value / -68 + offset) in single precision, clamped at 0 below (and far above, so that
// a wild position never overflows an int).
int Tile(float value, float offset) {
  float t = std::floor(value / static_cast<float>(-GameLayout::PX) + offset);
  if (!(t >= 0.0f)) return 0;
  if (t > 1.0e6f) return 1000000;
  return static_cast<int>(t);
}
}  // namespace

int Utils::TileX(Vector2 pos) {
  return Tile(pos.x, static_cast<float>(GameLayout::row));
}

int Utils::TileY(Vector2 pos) {
  return Tile(pos.y, static_cast<float>(GameLayout::MaxLine));
}

bool Utils::GetFit(Ball& ball, Vector2& hitPoint, Vector2& normal, HitIndexList& hitIndexs,
                   short& hitindex) {
  hitindex = 0;
  float best = 0.0f;
  Vector2 bestPoint;
  Vector2 bestNormal;
  // The shapes that reported a hit, in direction order, for the resolution below.
  InlineList<BlockBase*, LinkDir::MAX> hits;
  BlockBase* deepest = nullptr;
  for (int i = 0; i < LinkDir::MAX; ++i) {
    BlockBase* b = ball.GetBlock(i);
    if (b == nullptr) continue;
    float o = 0.0f;
    if (!b->Update(ball, hitPoint, normal, o)) continue;
    hitIndexs.push_back(b->index);
    hits.push_back(b);
    if (o > best) {
      best = o;
      hitindex = b->index;
      bestPoint = hitPoint;
      bestNormal = normal;
      deepest = b;
    }
  }
  if (best != 0.0f && hits.size() > 1) {
    // The deepest contact gives the bounce; a shape the ball still overlaps and heads into
    // afterwards (the other face of an inner corner) bounces it in the same step, so that
    // every shape touched in this step is left behind at once and is hit only once.
    const Vector2 pos = ball._Pos;
    const Vector2 dir = ball.dir();
    for (BlockBase* b : hits) {
      if (b == deepest) continue;
      ball._Pos = bestPoint;
      ball.SetDir(bestNormal);
      float o = 0.0f;
      Vector2 point, out;
      if (b->Update(ball, point, out, o)) {
        bestPoint = point;
        bestNormal = out;
      }
    }
    ball._Pos = pos;
    ball.SetDir(dir);
  }
  hitPoint = bestPoint;
  normal = bestNormal;
  return best != 0.0f;
}

bool Utils::GetFit(Ball& ball, std::span<WallBlock* const> _blocks, Vector2& _bomPos,
                   Vector2& _bomNormal) {
  const Vector2 start_p = ball._Pos;
  const Vector2 end_p = ball.endPos;
  for (WallBlock* wall : _blocks) {
    if (wall == nullptr) continue;
    if (CommonUtils::Collision(start_p, end_p, ball.dir(), ball.radius(), wall->line, _bomPos,
                               _bomNormal, &ball, 1)) {
      return true;
    }
  }
  _bomPos = {};
  _bomNormal = {};
  return false;
}

}  // namespace TarnUtils
