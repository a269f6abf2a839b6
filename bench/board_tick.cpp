// Cost of one 16 ms logic tick with 100, 1,000 and 10,000 balls in flight over a board full of
// bricks, in nanoseconds per ball and tick, against Box2D stepping the same scene: as many
// circles of the same radius and speed, restitution 1, no friction, no gravity, the bricks and
// walls as static boxes, one 16 ms step cut into as many sub-steps as our ball takes near
// blocks. Prints both figures and their ratio for each count.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "board/ball.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

constexpr int kRadius = 10;
constexpr int kHp = 1000000000;  // bricks that never break: the scene stays the same
// Bricks fill rows 4 to 9; the balls fly in rows 0 to 3 below them and bounce off their faces,
// the side walls and (shielded) the bottom line.
constexpr int kFirstBrickRow = 4;
constexpr float kFlyTop = GameLayout::GetPos(0, kFirstBrickRow).y;  // y of the bricks' lower faces

// A direction that is not too flat, so that balls keep crossing the free rows.
Vector2 RandomDir() {
  const float a = engine::Random::Range(0.35f, 2.79f);  // radians from +x, upwards or down
  const float s = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
  return {std::cos(a), s * std::sin(a)};
}
Vector2 RandomPos() {
  return {engine::Random::Range(30.0f, 610.0f), engine::Random::Range(kFlyTop + 20, 720.0f)};
}

struct OurScene {
  explicit OurScene(int kBalls) {
    engine::Random::Seed(2024);
    std::vector<BoardHarness::Block> bricks;
    for (int row = kFirstBrickRow; row <= 9; ++row) {
      for (int col = 0; col < 9; ++col) {
        bricks.push_back({static_cast<short>(col + 9 * row), BlockType::ZfxBlock, kHp});
      }
    }
    harness.Layout(bricks, kBalls, kRadius);
    for (Ball* ball : harness.wnd()._ballmgr.balls) {
      ball->SetPos(RandomPos());
      ball->pushTime = 0;
      ball->Launch(RandomDir(), false);
      ball->_TaoTaoBuff = kHp;  // bounces off the bottom instead of landing
    }
  }
  GameContext context;  // first: the board lives in it
  BoardHarness harness;
};

struct Box2DScene {
  // Board units to metres: a ball of radius 10 is 0.1 m, its speed of 1 unit per ms 10 m/s.
  static constexpr float kScale = 0.01f;

  explicit Box2DScene(int kBalls) : world(b2Vec2(0.0f, 0.0f)) {
    engine::Random::Seed(2024);
    b2BodyDef ground;
    b2Body* statics = world.CreateBody(&ground);
    auto box = [&](float cx, float cy, float hw, float hh) {
      b2PolygonShape shape;
      shape.SetAsBox(hw * kScale, hh * kScale, b2Vec2(cx * kScale, cy * kScale), 0.0f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.filter.categoryBits = 0x0001;
      statics->CreateFixture(&fd);
    };
    for (int row = kFirstBrickRow; row <= GameLayout::MaxVis; ++row) {
      for (int col = 0; col < GameLayout::row; ++col) {
        const Vector2 centre = GameLayout::CellCentre(col, row);
        box(centre.x, centre.y, 33.0f, 33.0f);
      }
    }
    box(0.0f, 374.0f, 10.0f, 374.0f);    // left wall, inner face x = 10
    box(640.0f, 374.0f, 10.0f, 374.0f);  // right wall, inner face x = 630
    box(320.0f, -10.0f, 320.0f, 10.0f);  // top
    box(320.0f, 778.0f, 320.0f, 30.0f);  // bottom line, y = 748
    for (int i = 0; i < kBalls; ++i) {
      const Vector2 p = RandomPos();
      const Vector2 d = RandomDir();
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(p.x * kScale, p.y * kScale);
      bd.linearVelocity.Set(d.x * 1000.0f * kScale, d.y * 1000.0f * kScale);
      bd.bullet = false;
      b2Body* body = world.CreateBody(&bd);
      b2CircleShape circle;
      circle.m_radius = kRadius * kScale;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1.0f;
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.restitutionThreshold = 0.0f;
      // Balls pass through each other, as on our board.
      fd.filter.categoryBits = 0x0002;
      fd.filter.maskBits = 0x0001;
      body->CreateFixture(&fd);
    }
  }
  b2World world;
};

// Our ball moves in sub-steps of at most _TickRadius ms near blocks: ceil(16 / 5) = 4.
int SubSteps() {
  Ball probe;
  probe._v = 1.0f;
  probe.radius(kRadius);
  return (16 + probe._TickRadius - 1) / probe._TickRadius;
}

// Time per ball and tick, as a counter (printed with its SI prefix: "48n" is 48 ns).
benchmark::Counter PerBallTick(const benchmark::State& state, int balls) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * balls,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BoardTick(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OurScene scene(count);
  BallMgr& balls = scene.harness.wnd()._ballmgr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(balls.Update(16));
  }
  state.counters["in_flight"] = static_cast<double>(balls.balls.size());
  state.counters["per_ball_tick"] = PerBallTick(state, count);
}

void BM_Box2DStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Box2DScene scene(count);
  const int steps = SubSteps();
  const float dt = 0.016f / static_cast<float>(steps);
  for (auto _ : state) {
    for (int i = 0; i < steps; ++i) scene.world.Step(dt, 8, 3);
  }
  state.counters["sub_steps"] = steps;
  state.counters["per_ball_tick"] = PerBallTick(state, count);
}

BENCHMARK(BM_BoardTick)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of each benchmark and ball count, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      const int count = std::atoi(name.substr(name.find('/') + 1).c_str());
      const double perIteration = run.GetAdjustedRealTime();
      if (name.rfind("BM_BoardTick", 0) == 0) ours[count] = perIteration;
      if (name.rfind("BM_Box2DStep", 0) == 0) box2d[count] = perIteration;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<int, double> ours;
  std::map<int, double> box2d;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [count, ours] : reporter.ours) {
    auto peer = reporter.box2d.find(count);
    if (peer == reporter.box2d.end() || peer->second <= 0.0) continue;
    std::printf(
        "%5d balls: board tick %.1f ns/ball, Box2D step %.1f ns/ball, Box2D / ours = %.1f\n", count,
        1000.0 * ours / count, 1000.0 * peer->second / count, peer->second / ours);
  }
  benchmark::Shutdown();
  return 0;
}
