#include "tools/level_gen/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/game_layout.h"
#include "engine/random.h"
#include "session/auto_aim_run.h"

namespace {

constexpr int kColumns = GameLayout::row;
constexpr int kTopRow = 9;  // rows above wait above the board

// A board of codes and numbers by (row, column), rows 1 and up.
struct Grid {
  std::vector<std::array<int, kColumns>> code;
  std::vector<std::array<int, kColumns>> num;

  void Rows(int n) {
    code.assign(static_cast<std::size_t>(n) + 1, {});
    num.assign(static_cast<std::size_t>(n) + 1, {});
  }
  int Height() const { return static_cast<int>(code.size()) - 1; }
};

int Clamp255(double v) {
  return std::clamp(static_cast<int>(std::lround(v)), 1, 255);
}

// The kinds taught before `level` (mixed in) and the one taught at it (if any).
void Kinds(const Curve& c, int level, std::vector<const SpecialKind*>& mixed,
           const SpecialKind*& teaching) {
  teaching = nullptr;
  for (const SpecialKind& k : c.specials) {
    if (level >= k.teach && level < k.teach + c.teachLevels) {
      teaching = &k;
    } else if (level >= k.teach + c.teachLevels) {
      mixed.push_back(&k);
    }
  }
}

// Fixed squares never move down; one standing above row 5 would hold the board up for good
// once everything below it is gone.
constexpr int kFixedBlock = 26;
constexpr int kFixedTopRow = 5;

bool Placeable(int code, int row) {
  return code != kFixedBlock || row <= kFixedTopRow;
}

int Draw(const std::vector<int>& codes) {
  return codes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(codes.size())))];
}

// Tiles (row, column) that a ball from the first launch point crosses along `dir`.
std::vector<std::pair<int, int>> RayTiles(engine::Vector2 dir, int maxRow) {
  std::vector<std::pair<int, int>> tiles;
  engine::Vector2 d = dir.Normalized();
  engine::Vector2 p = GameLayout::kStartPoint;
  for (int i = 0; i < 2000; ++i) {
    p = p + d * 4.0f;
    if (p.x < GameLayout::offx || p.x > GameLayout::right || p.y < 0) break;
    const int col = static_cast<int>((GameLayout::right - p.x) / GameLayout::PX);
    const int row = static_cast<int>((GameLayout::height - p.y) / GameLayout::PX);
    if (row < 1 || col < 0 || col >= kColumns) continue;
    if (row > maxRow) break;
    if (tiles.empty() || tiles.back() != std::make_pair(row, col)) tiles.push_back({row, col});
  }
  return tiles;
}

void Tutorial(Grid& g, const Curve& c, int level, const CurvePoint& p, double hpScale) {
  const int height = 6;
  g.Rows(height);
  const auto dir = TutorialDirection(level);
  std::vector<const SpecialKind*> mixed;
  const SpecialKind* teaching = nullptr;
  Kinds(c, level, mixed, teaching);
  int taught = 0;
  int lastRow = 0;
  for (const auto& [row, col] : RayTiles(*dir, height)) {
    if (row < 2) continue;
    // The kind being taught stands on the tutorial shot's path, one per row from row 3.
    const bool first = row != lastRow;
    lastRow = row;
    if (teaching != nullptr && first && row >= 3 && taught < 3) {
      g.code[row][col] =
          teaching->codes[static_cast<std::size_t>(taught++) % teaching->codes.size()];
    } else if (g.code[row][col] == 0) {
      g.code[row][col] = 1;
    }
  }
  // A few more blocks beside the path, so that the shot has something to break into.
  for (int row = 3; row <= height; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      if (g.code[row][col] == 0 && engine::Random::Value() < p.fill * 0.5) g.code[row][col] = 1;
    }
  }
  for (int row = 1; row <= height; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      if (g.code[row][col] != 0) g.num[row][col] = Clamp255(p.hp * hpScale + (row - 2) / 2);
    }
  }
}

void Regular(Grid& g, const Curve& c, int level, const CurvePoint& p, double hpScale) {
  std::vector<const SpecialKind*> mixed;
  const SpecialKind* teaching = nullptr;
  Kinds(c, level, mixed, teaching);
  // A teaching level shows its own kind alone, among plain squares.
  if (teaching != nullptr) mixed.clear();
  const int start = std::clamp(static_cast<int>(std::lround(p.start)), 1, kTopRow);
  int rows = std::max(1, static_cast<int>(std::floor(p.rows + engine::Random::Value())));
  const int height = start + rows - 1;
  g.Rows(height);
  // Shapes for variety: scattered, mirrored about the middle column, or in columns.
  const int shape = engine::Random::Range(0, 3);
  const bool gapColumn = engine::Random::Range(0, 4) == 0;
  const int gap = engine::Random::Range(0, kColumns);
  const double hp = p.hp * hpScale * c.Rhythm(level) * (teaching ? 0.85 : 1.0);
  for (int row = start; row <= height; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      bool filled = false;
      if (shape == 1 && col > 4) {
        filled = g.code[row][8 - col] != 0;
      } else if (shape == 2) {
        filled = (col % 2 == row % 2) ? engine::Random::Value() < std::min(1.0, p.fill * 1.6)
                                      : engine::Random::Value() < p.fill * 0.4;
      } else {
        filled = engine::Random::Value() < p.fill;
      }
      if (gapColumn && col == gap) filled = false;
      if (!filled) continue;
      int code = 1;
      for (const SpecialKind* k : mixed) {
        if (engine::Random::Value() < k->mix) {
          const int drawn = Draw(k->codes);
          if (Placeable(drawn, row)) code = drawn;
        }
      }
      g.code[row][col] = code;
      const double rise = 1.0 + p.hpRise * (row - start);
      const double jitter = 0.75 + 0.5 * engine::Random::Value();
      g.num[row][col] = Clamp255(hp * rise * jitter);
    }
  }
  // Every row holds something, so that no level starts with a hole of whole empty rows.
  for (int row = start; row <= height; ++row) {
    bool any = false;
    for (int col = 0; col < kColumns; ++col) any = any || g.code[row][col] != 0;
    if (!any) {
      const int col = engine::Random::Range(0, kColumns);
      g.code[row][col] = 1;
      g.num[row][col] = Clamp255(hp * (1.0 + p.hpRise * (row - start)));
    }
  }
  // A teaching level shows its kind several times over the lower half of the board.
  if (teaching != nullptr) {
    const int lastRow = std::min(height, start + 3);
    for (int n = 0, tries = 0; n < c.teachCount && tries < 200; ++tries) {
      const int row = engine::Random::Range(start, lastRow + 1);
      const int col = engine::Random::Range(0, kColumns);
      const int was = g.code[row][col];
      // Every code of the kind in turn, so that each is seen in every teaching level.
      const int drawn = teaching->codes[static_cast<std::size_t>(n) % teaching->codes.size()];
      if ((was != 0 && was != 1) || !Placeable(drawn, row)) continue;
      g.code[row][col] = drawn;
      if (g.num[row][col] == 0) g.num[row][col] = Clamp255(hp);
      ++n;
    }
  }
}

}  // namespace

LevelDraft MakeLevel(const Curve& curve, int level, double hpScale, int salt) {
  engine::Random::Seed(curve.seed * 0x9E3779B97F4A7C15ull +
                       static_cast<std::uint64_t>(level) * 7919u +
                       static_cast<std::uint64_t>(salt) * 104729u);
  const CurvePoint p = curve.At(level);
  Grid g;
  if (TutorialDirection(level)) {
    Tutorial(g, curve, level, p, hpScale);
  } else {
    Regular(g, curve, level, p, hpScale);
  }
  LevelDraft draft;
  draft.balls = Clamp255(p.balls);
  for (int row = 1; row <= g.Height(); ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const int code = g.code[row][col];
      draft.unit.LvType.push_back(static_cast<std::uint8_t>(code));
      if (code != 0 && LevelCodes::TakesNumber(code)) {
        draft.unit.LvNum.push_back(static_cast<std::uint8_t>(std::max(1, g.num[row][col])));
      }
    }
  }
  return draft;
}
