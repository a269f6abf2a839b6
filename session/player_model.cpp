#include "session/player_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "board/block_base.h"
#include "board/block_mgr.h"
#include "board/game_layout.h"
#include "board/hp_block.h"
#include "engine/json.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/auto_aim.h"
#include "session/lv_unit.h"

using engine::Vector2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfTile = 33.0f;  // half the outline of a block, units

// A block as the player sees it: where it stands and what it is.
struct Seen {
  float left, right, top, bottom;  // outline, board units (y down)
  int row = 0;
  int hp = 0;  // 0 for blocks without hit points
  BlockType type = BlockType::ZfxBlock;
};

std::vector<Seen> LookAtBoard(const GameWnd& wnd) {
  std::vector<Seen> seen;
  for (BlockBase* block : wnd.blocks.blocks_list) {
    if (block->_Release() || block->y > GameLayout::MaxVis) continue;
    const Vector2 c = GameLayout::CellCentre(block->x, block->y);
    const HPBlock* hp = BlockMgr::AsHP(block);
    seen.push_back({c.x - kHalfTile, c.x + kHalfTile, c.y - kHalfTile, c.y + kHalfTile, block->y,
                    hp != nullptr ? hp->HP() : 0, block->_Type()});
  }
  return seen;
}

bool IsExtraBalls(BlockType t) {
  return t == BlockType::AddBlock || t == BlockType::ShowAddBlock;
}

bool IsSpecialShot(BlockType t) {
  switch (t) {
    case BlockType::BombOnePai:
    case BlockType::BombOneRow:
    case BlockType::BombShiZi:
    case BlockType::Bomb3x3:
    case BlockType::AtkOnePai:
    case BlockType::AtkOneRow:
    case BlockType::AtkShiZi:
      return true;
    default:
      return false;
  }
}

// Where a ball of radius r from `from` along `d` first meets a block or a wall, as a player
// follows a line over the board: blocks are their outlines grown by the radius.
struct Meet {
  float t = 0.0f;
  int block = -1;    // index into the seen blocks, -1 for a wall
  bool top = false;  // the top wall
  Vector2 at;
  Vector2 bounced;  // the direction after the bounce (mirror off the face met)
};

Meet Follow(const std::vector<Seen>& seen, Vector2 from, Vector2 d, float r) {
  Meet best;
  best.t = 1e9f;
  // The walls: the side faces and the top.
  if (d.x < -1e-6f) best = {(GameLayout::kLeftFace + r - from.x) / d.x, -1, false, {}, {-d.x, d.y}};
  if (d.x > 1e-6f) best = {(GameLayout::kRightFace - r - from.x) / d.x, -1, false, {}, {-d.x, d.y}};
  if (d.y < -1e-6f) {
    const float t = (r - from.y) / d.y;
    if (t < best.t) best = {t, -1, true, {}, {d.x, -d.y}};
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    // Slab test against the grown outline.
    float tIn = -1e9f, tOut = 1e9f;
    bool xFace = false;
    const float lo[2] = {s.left - r, s.top - r};
    const float hi[2] = {s.right + r, s.bottom + r};
    const float p[2] = {from.x, from.y};
    const float v[2] = {d.x, d.y};
    bool miss = false;
    for (int a = 0; a < 2 && !miss; ++a) {
      if (std::fabs(v[a]) < 1e-9f) {
        miss = p[a] < lo[a] || p[a] > hi[a];
        continue;
      }
      float t0 = (lo[a] - p[a]) / v[a];
      float t1 = (hi[a] - p[a]) / v[a];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > tIn) {
        tIn = t0;
        xFace = a == 0;
      }
      tOut = std::min(tOut, t1);
      miss = tIn > tOut;
    }
    if (miss || tIn <= 1e-3f || tIn >= best.t) continue;
    best = {tIn, static_cast<int>(i), false, {}, xFace ? Vector2{-d.x, d.y} : Vector2{d.x, -d.y}};
  }
  best.at = from + d * best.t;
  return best;
}

// How much a player likes the ball to meet block `s`.
double Worth(const Seen& s) {
  if (IsExtraBalls(s.type)) return 2.0;
  if (IsSpecialShot(s.type)) return 1.2;
  if (s.hp <= 0) return 0.2;  // triangles and fixed blocks only turn the ball
  // Low bricks are the threat; a weak one is nearly gone.
  const double low = s.row <= 2 ? 3.0 : s.row <= 4 ? 1.8 : 1.0;
  return low + (s.hp <= 3 ? 0.4 : 0.0);
}

// The value of a shot along d: the first thing the guide's line crosses and, as a player
// reckons a bounce or two on off the walls, what comes next.
double ShotValue(const std::vector<Seen>& seen, Vector2 from, Vector2 d, float r) {
  const bool bricksLeft =
      std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.hp > 0; });
  double value = 0.0;
  double weight = 1.0;
  for (int leg = 0; leg < 3; ++leg) {
    const Meet m = Follow(seen, from, d, r);
    if (m.block >= 0) {
      value += weight * Worth(seen[static_cast<std::size_t>(m.block)]);
      return value;
    }
    // Up at the top wall: the balls come down on the bricks from behind.
    if (m.top && bricksLeft) value += weight * 0.5;
    from = m.at;
    d = m.bounced;
    weight *= 0.6;
  }
  return value;
}

// The lowest angle above the horizontal that the guide allows, radians.
float FlattestAngle() {
  return std::asin(-AutoAim::Allowed({1.0f, -0.001f}).y);
}

Vector2 AtAngle(float a) {
  return {std::cos(a), -std::sin(a)};
}

float AngleOf(Vector2 d) {
  return std::atan2(-d.y, d.x);
}

bool ReadOnOff(std::string_view v, bool& out) {
  if (v == "on" || v == "yes" || v == "1") {
    out = true;
  } else if (v == "off" || v == "no" || v == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// Whether today's free tools, the owned ones or the coins pay for tool `input`.
bool CanPay(GameWnd::Input input) {
  const MyData* p = MyData::inst;
  const int coins = p != nullptr ? p->_Coin() : 0;
  switch (input) {
    case GameWnd::Input::ZhaOneLine:
      return TaskMgr::_BomOneNum > 0 || (p != nullptr && p->OneLineNum() > 0) ||
             coins >= MyData::ZhAYIHAN_COIN;
    case GameWnd::Input::ScreenBom:
      return TaskMgr::_BomNum > 0 || (p != nullptr && p->BomNum() > 0) || coins >= MyData::BOM_COIN;
    default:
      return false;
  }
}

}  // namespace

std::optional<PlayerOptions> ParsePlayer(std::string_view text, std::string& error) {
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  PlayerOptions o;
  o.name = std::string(name);
  if (name == "person") {
  } else if (name == "casual") {
    o.aimError = 3.0;
  } else if (name == "lowest") {
    o.target = PlayerOptions::Target::Lowest;
  } else {
    error = "unknown player '" + std::string(name) + "' (person, casual, lowest)";
    return std::nullopt;
  }
  std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
    const std::size_t eq = item.find('=');
    const std::string_view key = item.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
    bool ok = eq != std::string_view::npos;
    if (ok && key == "error") {
      ok = engine::ParseDouble(value, o.aimError) && o.aimError >= 0.0 && o.aimError <= 90.0;
    } else if (ok && key == "target") {
      ok = value == "guide" || value == "lowest";
      o.target = value == "lowest" ? PlayerOptions::Target::Lowest : PlayerOptions::Target::Guide;
    } else if (ok && key == "tools") {
      ok = ReadOnOff(value, o.tools);
    } else if (ok && key == "continues") {
      ok = ReadOnOff(value, o.continues);
    } else if (ok && key == "seed") {
      const auto r = std::from_chars(value.data(), value.data() + value.size(), o.seed);
      ok = r.ec == std::errc() && r.ptr == value.data() + value.size();
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad player option '" + std::string(item) +
              "' (error=DEGREES, target=guide|lowest, tools=on|off, continues=on|off, seed=N)";
      return std::nullopt;
    }
  }
  return o;
}

std::string PlayerHelp() {
  return "  --player NAME[:KEY=VALUE,...]\n"
         "                      a model of a person aims every round through the same touches:\n"
         "                      person (aims at what the guide's line crosses, 1 degree of aim\n"
         "                      error), casual (3 degrees), lowest (at the lowest brick);\n"
         "                      keys: error=DEGREES, target=guide|lowest, tools=on|off (a tool\n"
         "                      when a loss is near), continues=on|off (the continue offer when\n"
         "                      it has the coins), seed=N (its aim errors); e.g.\n"
         "                      --player person:error=0.5,tools=off\n";
}

PlayerModel::PlayerModel(PlayerOptions options)
    : options_(std::move(options)), random_(options_.seed * 7919ull + 17ull) {}

Vector2 PlayerModel::Intended(const GameWnd& wnd) const {
  const std::vector<Seen> seen = LookAtBoard(wnd);
  const Vector2 from = wnd.LaunchPoint();
  const float r = static_cast<float>(wnd.BallDiameter()) / 2.0f;
  if (options_.target == PlayerOptions::Target::Lowest) {
    const Seen* lowest = nullptr;
    for (const Seen& s : seen) {
      if (s.hp <= 0) continue;
      const float dx = std::fabs((s.left + s.right) / 2.0f - from.x);
      if (lowest == nullptr || s.row < lowest->row ||
          (s.row == lowest->row &&
           dx < std::fabs((lowest->left + lowest->right) / 2.0f - from.x))) {
        lowest = &s;
      }
    }
    if (lowest == nullptr) return {0.0f, -1.0f};
    const Vector2 aim{(lowest->left + lowest->right) / 2.0f, (lowest->top + lowest->bottom) / 2.0f};
    return AutoAim::Allowed(aim - from);
  }
  // The guide: a player sweeps the line across the fan and aims at the middle of the widest
  // span of directions that look best (the middle of a target, not its edge).
  const float lo = FlattestAngle() + 0.01f;
  const float hi = kPi - lo;
  constexpr int kSweep = 121;
  std::vector<double> values(kSweep);
  double best = -1.0;
  for (int i = 0; i < kSweep; ++i) {
    const float a = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(kSweep - 1);
    values[static_cast<std::size_t>(i)] = ShotValue(seen, from, AtAngle(a), r);
    best = std::max(best, values[static_cast<std::size_t>(i)]);
  }
  int runStart = 0, bestStart = 0, bestLength = 0;
  for (int i = 0; i <= kSweep; ++i) {
    const bool top = i < kSweep && values[static_cast<std::size_t>(i)] >= best - 1e-9;
    if (top && (i == 0 || values[static_cast<std::size_t>(i - 1)] < best - 1e-9)) runStart = i;
    if (!top && i > 0 && values[static_cast<std::size_t>(i - 1)] >= best - 1e-9 &&
        i - runStart > bestLength) {
      bestLength = i - runStart;
      bestStart = runStart;
    }
  }
  const float middle = static_cast<float>(bestStart) + static_cast<float>(bestLength - 1) / 2.0f;
  const float bestAngle = lo + (hi - lo) * middle / static_cast<float>(kSweep - 1);
  return AtAngle(bestAngle);
}

Vector2 PlayerModel::Choose(const GameWnd& wnd) {
  const Vector2 meant = Intended(wnd);
  // Box-Muller: one Gaussian draw of the aim error.
  const float u1 = std::max(random_.Value(), 1e-7f);
  const float u2 = random_.Value();
  const float gauss = std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * kPi * u2);
  const float error = gauss * static_cast<float>(options_.aimError) * kPi / 180.0f;
  const float lo = FlattestAngle() + 1e-3f;
  const float a = std::clamp(AngleOf(meant) + error, lo, kPi - lo);
  return AutoAim::Allowed(AtAngle(a));
}

std::optional<GameWnd::Input> PlayerModel::ToolToUse(const GameWnd& wnd) {
  if (!options_.tools || toolRound_ == wnd.Launches()) return std::nullopt;
  // A loss is near when a brick stands in row 1, where the game's warning shows: the next
  // descent brings it to the launch line.
  bool near = false;
  for (BlockBase* block : wnd.blocks.blocks_list) {
    if (!block->_Release() && block->y <= 1 && BlockMgr::AsHP(block) != nullptr) near = true;
  }
  // The first levels never descend.
  const bool descends = wnd.IsEndless() || wnd.CurrentLevel() > kLevelsWithoutDescent;
  if (!near || !descends || wnd.IsGameOver() || wnd.IsFail()) return std::nullopt;
  for (GameWnd::Input input : {GameWnd::Input::ZhaOneLine, GameWnd::Input::ScreenBom}) {
    if (CanPay(input)) {
      toolRound_ = wnd.Launches();
      return input;
    }
  }
  return std::nullopt;
}
