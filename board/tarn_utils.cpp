#include "board/tarn_utils.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "board/ball.h"
#include "board/block_base.h"
#include "board/common_utils.h"
#include "board/game_layout.h"
#include "board/wall_block.h"

namespace TarnUtils {

namespace {

constexpr float kColumnOffset = static_cast<float>(GameLayout::row);
constexpr float kRowOffset = static_cast<float>(GameLayout::MaxLine);
constexpr float kPitch = static_cast<float>(GameLayout::PX);
constexpr int kFarAbove = 1000000;
constexpr float kInf = std::numeric_limits<float>::infinity();

// floor(value / -68 + offset) in single precision, clamped at 0 below (and far above, so that
// a wild position never overflows an int).
int Tile(float value, float offset) {
  float t = std::floor(value / -kPitch + offset);
  if (!(t >= 0.0f)) return 0;
  if (t > 1.0e6f) return kFarAbove;
  return static_cast<int>(t);
}

// Floats in order as unsigned integers, so that a search can halve the floats between two.
std::uint32_t Ordered(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}
float FromOrdered(std::uint32_t u) {
  return std::bit_cast<float>((u & 0x80000000u) != 0 ? u & 0x7fffffffu : ~u);
}

// The largest float v with Tile(v, offset) >= k (infinity for k <= 0). Tile falls as v grows,
// so the floats of one tile form an interval; its end lies within a unit of the exact boundary
// 68 (offset - k) and is found by halving the floats between.
float LastAtLeast(int k, float offset) {
  if (k <= 0) return kInf;
  const float boundary = kPitch * (offset - static_cast<float>(k));
  std::uint32_t at = Ordered(boundary - 1.0f);    // Tile >= k here
  std::uint32_t past = Ordered(boundary + 1.0f);  // and < k here
  while (past - at > 1) {
    const std::uint32_t mid = at + (past - at) / 2;
    (Tile(FromOrdered(mid), offset) >= k ? at : past) = mid;
  }
  return FromOrdered(at);
}

void Span(int k, float offset, float& lo, float& hi) {
  hi = LastAtLeast(k, offset);
  lo = k >= kFarAbove ? -kInf : std::nextafter(LastAtLeast(k + 1, offset), kInf);
  // Far off the board floats are too coarse for the search: an empty span, always looked up.
  if (Tile(lo, offset) != k || Tile(hi, offset) != k) {
    lo = 1.0f;
    hi = 0.0f;
  }
}

// Spans of the columns and rows a ball can be on, worked out once.
constexpr int kTabled = 16;
struct SpanTable {
  explicit SpanTable(float offset) {
    for (int k = 0; k < kTabled; ++k) Span(k, offset, lo[k], hi[k]);
  }
  std::array<float, kTabled> lo{}, hi{};
};

void CachedSpan(int k, float offset, float& lo, float& hi) {
  static const SpanTable columns(kColumnOffset);
  static const SpanTable rows(kRowOffset);
  if (k < 0 || k >= kTabled) {
    Span(k, offset, lo, hi);
    return;
  }
  const SpanTable& table = offset == kColumnOffset ? columns : rows;
  lo = table.lo[static_cast<std::size_t>(k)];
  hi = table.hi[static_cast<std::size_t>(k)];
}

}  // namespace

int Utils::TileX(Vector2 pos) {
  return Tile(pos.x, kColumnOffset);
}

int Utils::TileY(Vector2 pos) {
  return Tile(pos.y, kRowOffset);
}

void Utils::ColumnSpan(int column, float& lo, float& hi) {
  CachedSpan(column, kColumnOffset, lo, hi);
}

void Utils::RowSpan(int row, float& lo, float& hi) {
  CachedSpan(row, kRowOffset, lo, hi);
}

bool Utils::GetFit(Ball& ball, Vector2& hitPoint, Vector2& normal, HitIndexList& hitIndexs,
                   short& hitindex) {
  hitindex = 0;
  float best = 0.0f;
  Vector2 bestPoint;
  Vector2 bestNormal;
  // The shapes that reported a hit, in direction order, for the resolution below.
  BlockBase* hits[LinkDir::MAX];
  std::size_t hitCount = 0;
  BlockBase* deepest = nullptr;
  const float r = static_cast<float>(ball.radius());
  const Vector2 c = ball._Pos;
  for (BlockBase* b : ball.NearShapes()) {
    // Apart on x or y as the contact test would project them: that test finds nothing.
    const BlockBase::OutlineBox& box = b->Box();
    if (box.boxed && (!(box.maxX > c.x - r && c.x + r > box.minX) ||
                      !(box.maxY > c.y - r && c.y + r > box.minY))) {
      continue;
    }
    float o = 0.0f;
    if (!b->Update(ball, hitPoint, normal, o)) continue;
    hitIndexs.push_back(b->index);
    hits[hitCount++] = b;
    if (o > best) {
      best = o;
      hitindex = b->index;
      bestPoint = hitPoint;
      bestNormal = normal;
      deepest = b;
    }
  }
  if (best != 0.0f && hitCount > 1) {
    // The deepest contact gives the bounce; a shape the ball still overlaps and heads into
    // afterwards (the other face of an inner corner) bounces it in the same step, so that
    // every shape touched in this step is left behind at once and is hit only once.
    const Vector2 pos = ball._Pos;
    const Vector2 dir = ball.dir();
    for (std::size_t h = 0; h < hitCount; ++h) {
      BlockBase* b = hits[h];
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
