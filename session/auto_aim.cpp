#include "session/auto_aim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/board_world.h"
#include "board/hp_block.h"
#include "engine/clock.h"
#include "engine/context.h"
#include "engine/random.h"
#include "progress/my_data.h"
#include "session/aim_guide.h"
#include "session/game_wnd.h"
#include "session/main_script.h"

using engine::Vector2;

namespace {

// The aim guide's limits: no flatter than this, and the flattest directions it substitutes.
constexpr float kFlattestY = -0.15f;
const Vector2 kLeftMin{-0.99f, -0.14f};
const Vector2 kRightMin{0.99f, -0.14f};
// The tutorial snap: aims closer than this to the tutorial direction take it.
constexpr float kSnapDegrees = 2.5f;

// What the bot's private board asks of the game: the facts of the captured board, and the
// speed and skin of a game without a profile or bootstrap (the context it is played in has
// neither). Its blocks score nothing.
class ThinkingHost final : public BoardHost {
 public:
  explicit ThinkingHost(const AimBoard& board) : level_(board.level), endless_(board.endless) {}
  void AddScore() override {}
  float BallSpeed() const override {
    return MainScript::inst != nullptr ? MainScript::inst->V : 1.0f;
  }
  int BallDiameter() const override { return GameWnd::SkinDiameter(); }
  int CurrentLevel() const override { return level_; }
  bool IsEndless() const override { return endless_; }
  int StepScore() const override { return 0; }

 private:
  int level_;
  bool endless_;
};

int HitPoints(const BoardWorld& world, int* count, bool* nearLine) {
  int total = 0;
  int n = 0;
  bool near = false;
  for (BlockBase* block : world.blocks.blocks_list) {
    HPBlock* hp = BlockMgr::AsHP(block);
    if (hp == nullptr || block->_Release() || hp->HP() <= 0) continue;
    total += hp->HP();
    ++n;
    if (block->index <= 17) near = true;
  }
  if (count != nullptr) *count = n;
  if (nearLine != nullptr) *nearLine = near;
  return total;
}

// Puts `board` on the (empty) private world.
void Build(BoardWorld& world, const AimBoard& board) {
  for (const AimBoard::Block& b : board.blocks) {
    auto* block = dynamic_cast<BlockBase*>(world.pools.GetValue(static_cast<PoolType>(b.type)));
    if (block == nullptr) continue;
    const bool isDouble = b.type == BlockType::ZfxBlockDouble;
    block->world = &world;
    block->SetValue(isDouble ? b.num / 2 : b.num, b.index);
    if (HPBlock* hp = BlockMgr::AsHP(block)) {
      hp->HP(b.hp);
    }
    world.Push(block);
  }
  world.blocks.InitLink();
  world.launchPoint = board.launch;
  const int doubles = std::clamp(board.doubleBalls, 0, board.balls);
  world.AddBalls(board.balls - doubles, false);
  world.AddBalls(doubles, true);
  for (Ball* ball : world.balls.balls) {
    if (board.radius > 0 && ball->radius() != board.radius) ball->radius(board.radius);
    ball->_TaoTaoBuff = board.shield;
    ball->SetPos(board.launch);
  }
}

float Degrees(Vector2 a, Vector2 b) {
  const float la = a.Magnitude();
  const float lb = b.Magnitude();
  if (la * lb < 1e-15f) return 0.0f;
  float c = (a.x * b.x + a.y * b.y) / (la * lb);
  c = std::clamp(c, -1.0f, 1.0f);
  return std::acos(c) * 180.0f / std::numbers::pi_v<float>;
}

// A private board world on which volleys are played, with no game screen. It lives in a
// context of its own (random stream, no profile, no task manager, ...), so nothing a
// simulated volley does can reach the live game, and it draws from a stream of its own.
class Simulation {
 public:
  Simulation(const AimBoard& board, std::uint64_t seed, int maxTicks)
      : host_(board), world_(host_, seed), maxTicks_(maxTicks) {}

  AimOutcome Run(const AimBoard& board, Vector2 dir, std::uint64_t seed) {
    BoardWorld& world = world_;
    world.Empty();
    world.random().Seed(seed);
    Build(world, board);
    AimOutcome out;
    int countBefore = 0;
    const int hpBefore = HitPoints(world, &countBefore, nullptr);
    const int ballsBefore = world.balls.Count();
    world.Launch(dir.Normalized());
    int t = 0;
    while (t < maxTicks_) {
      ++t;
      const bool landed = world.Step(engine::Clock::kTickMs).allLanded;
      world.Events() = {};
      if (landed) {
        world.balls.ResetBallNum(world.launchPoint);
        break;
      }
    }
    out.ticks = t;
    out.calledDown = world.balls.CalledDown();
    int countAfter = 0;
    bool nearLine = false;
    const int hpAfter = HitPoints(world, &countAfter, &nearLine);
    out.damage = hpBefore - hpAfter;
    out.destroyed = countBefore - countAfter;
    out.ballsGained = world.balls.Count() - ballsBefore;
    out.cleared = countAfter == 0 && board.waiting.empty();
    out.lost = board.descends && nearLine;
    out.value = Value(world, board, out);
    return out;
  }

 private:
  // Higher is better: a cleared board above all, a lost one below all; otherwise hit points
  // taken, blocks destroyed and balls gained, less the danger of what stays near the line.
  static double Value(const BoardWorld& world, const AimBoard& board, const AimOutcome& out) {
    if (out.cleared) return 1e9 - out.ticks;
    double v = out.damage + 4.0 * out.destroyed + 6.0 * out.ballsGained;
    // What the descent brings next to the line must go soon: the closer, the dearer its
    // remaining hit points.
    for (BlockBase* block : world.blocks.blocks_list) {
      HPBlock* hp = BlockMgr::AsHP(block);
      if (hp == nullptr || block->_Release() || hp->HP() <= 0) continue;
      const int row = block->index / 9 - (board.descends ? 1 : 0);
      const double left = hp->HP();
      if (row <= 1) {
        v -= 40.0 + 8.0 * left;
      } else if (row == 2) {
        v -= 4.0 * left / 3.0;
      } else if (row == 3) {
        v -= left / 4.0;
      }
    }
    if (out.lost) v -= 1e8;
    return v;
  }

  engine::Context context_;  // first: the world is built and played in it
  ThinkingHost host_;
  BoardWorld world_;
  int maxTicks_;
};

}  // namespace

AutoAim::AutoAim() : AutoAim(Options{}) {}

AutoAim::AutoAim(Options options) : options_(options) {}

AimBoard AutoAim::Capture(const GameWnd& wnd) {
  AimBoard board;
  for (BlockBase* block : wnd.blocks.blocks_list) {
    if (block->_Release()) continue;
    HPBlock* hp = BlockMgr::AsHP(block);
    board.blocks.push_back(
        {block->index, block->_Type(), hp != nullptr ? hp->HP() : 0, block->Num});
  }
  for (const auto& [row, records] : wnd.blocks._ModelMgr._BlockData) {
    for (const BlockData* record : records) {
      board.waiting.push_back({row, record->_Index, record->_Type, record->_Num});
    }
  }
  const BallMgr& balls = wnd._ballmgr;
  board.balls = balls.Count();
  for (const Ball* ball : balls.balls) {
    if (ball->_AtkNum() > 1) ++board.doubleBalls;
  }
  if (!balls.balls.empty()) {
    board.radius = balls.balls.front()->radius();
    board.shield = balls.balls.front()->_TaoTaoBuff;
  }
  board.launch = wnd.LaunchPoint();
  const bool endless = MyData::_GameModel == GameModel::EndLess;
  const int level = MyData::inst != nullptr ? MyData::inst->_Level : 1;
  board.descends = endless || level > 3;
  board.level = MyData::inst != nullptr ? MyData::inst->_Level : 0;
  board.endless = endless;
  if (!endless && wnd.Launches() == 0) {
    const Vector2 t = Guidelines::TutorialDir(level);
    if (t != Vector2{}) board.tutorial = t;
  }
  return board;
}

Vector2 AutoAim::Allowed(Vector2 dir) {
  Vector2 d = dir.Normalized();
  if (d.y > kFlattestY) d = d.x < 0 ? kLeftMin : kRightMin;
  return d.Normalized();
}

Vector2 AutoAim::TouchFor(Vector2 launch, Vector2 dir) {
  const Vector2 d = Allowed(dir);
  // Stay inside the play field, clear of the walls and above the launch line.
  float t = (launch.y - 4.0f) / -d.y;
  if (d.x > 1e-6f) t = std::min(t, (626.0f - launch.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (launch.x - 14.0f) / -d.x);
  t = std::max(t * 0.98f, 1.0f);
  return {launch.x + d.x * t, launch.y + d.y * t};
}

AimOutcome AutoAim::Try(const AimBoard& board, Vector2 dir) {
  Simulation sim(board, options_.seed, options_.maxTicks);
  AimOutcome out = sim.Run(board, Allowed(dir), options_.seed);
  ++volleys_;
  ticks_ += out.ticks;
  return out;
}

Vector2 AutoAim::Choose(const AimBoard& board) {
  if (board.balls <= 0) return {0.0f, -1.0f};
  Simulation sim(board, options_.seed, options_.maxTicks);
  struct Candidate {
    Vector2 dir;
    double value;
  };
  std::vector<Candidate> tried;
  // A volley that ran into the round's bound ends the search: each further one would too.
  bool bounded = false;
  auto snap = [&board](Vector2 d) {
    if (board.tutorial && Degrees(d, *board.tutorial) < kSnapDegrees)
      return Allowed(*board.tutorial);
    return d;
  };
  auto attempt = [&](Vector2 d) -> const Candidate& {
    d = snap(Allowed(d));
    const AimOutcome out = sim.Run(board, d, options_.seed);
    ++volleys_;
    ticks_ += out.ticks;
    bounded = bounded || out.calledDown;
    tried.push_back({d, out.value});
    return tried.back();
  };
  // Angles over the allowed fan, measured from the right; y is up on screen (negative).
  const float lo = std::asin(-kFlattestY) + 1e-3f;
  const float hi = std::numbers::pi_v<float> - lo;
  const int n = std::max(2, options_.coarse);
  const float step = (hi - lo) / static_cast<float>(n - 1);
  auto at = [](float a) { return Vector2{std::cos(a), -std::sin(a)}; };
  std::vector<float> angles;
  if (board.tutorial) attempt(Allowed(*board.tutorial));
  for (int i = 0; i < n && !bounded; ++i) {
    const float a = lo + step * static_cast<float>(i);
    angles.push_back(a);
    if (attempt(at(a)).value >= 1e9 - 1e6) break;  // a clearing shot: no need to look further
  }
  // Look closer around the best two coarse angles.
  if (options_.refine > 0 && !bounded && tried.back().value < 1e9 - 1e6) {
    const std::size_t offset = board.tutorial ? 1 : 0;
    std::vector<std::size_t> order(angles.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return tried[a + offset].value > tried[b + offset].value;
    });
    const int half = (options_.refine + 1) / 2;
    for (std::size_t k = 0; k < std::min<std::size_t>(2, order.size()); ++k) {
      const float base = angles[order[k]];
      for (int j = 1; j <= half && !bounded; ++j) {
        const float off = step * static_cast<float>(j) / static_cast<float>(half + 1);
        attempt(at(base - off));
        if (!bounded) attempt(at(base + off));
      }
    }
  }
  const Candidate* best = &tried.front();
  for (const Candidate& c : tried) {
    if (c.value > best->value) best = &c;
  }
  return best->dir;
}
