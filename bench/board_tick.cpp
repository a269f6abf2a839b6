// Cost of one 16 ms logic tick with 100, 1,000 and 10,000 balls in flight, in nanoseconds per
// ball and tick, on three boards, against Box2D stepping the same scene in its fastest fair
// setting for this kind of board (printed with the figures):
//   - one step of 16 ms per tick, no sub-steps, continuous collision off, balls not bullets;
//   - restitution 1, no friction, no gravity, ball-ball contacts filtered out;
//   - the bricks, triangles and walls as static shapes of the same outline.
// Both sides check that their balls keep their speed (Box2D can gain energy in its position
// correction), so that neither is measured doing less work than the other.
//
// The boards: "bench" (full rows of squares above, balls flying in the free rows below),
// "squares" (a checkerboard of squares over the whole board, balls in the free cells) and
// "triangles" (the same checkerboard of the four triangles).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "board/ball.h"
#include "board/triangle_block.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

constexpr int kRadius = 10;
constexpr int kHp = 1000000000;  // blocks that never break: the scene stays the same
constexpr int kFirstBenchRow = 4;

enum class Board { Bench, Squares, Triangles };
constexpr std::array<const char*, 3> kBoardNames = {"bench", "squares", "triangles"};

// Fastest fair Box2D setting (see the head of the file).
constexpr int kBox2DVelocityIterations = 8;
constexpr int kBox2DPositionIterations = 3;
constexpr float kBox2DStep = 0.016f;
constexpr int kWarmUpSteps = 5;

void Box2DStep(b2World& world) {
  world.Step(kBox2DStep, kBox2DVelocityIterations, kBox2DPositionIterations);
}

bool IsChecker(int col, int row) {
  return (col + row) % 2 == 0;
}

// The blocks of a board, as tile index and kind.
std::vector<BoardHarness::Block> BoardBlocks(Board board) {
  std::vector<BoardHarness::Block> blocks;
  static constexpr std::array<BlockType, 4> kTriangles = {
      BlockType::LeftDownTrigngle, BlockType::RightDownTrigngle, BlockType::RightUpTrigngle,
      BlockType::LeftUpTrigngle};
  for (int row = 1; row <= GameLayout::MaxVis; ++row) {
    for (int col = 0; col < GameLayout::row; ++col) {
      const auto index = static_cast<short>(col + GameLayout::row * row);
      if (board == Board::Bench) {
        if (row >= kFirstBenchRow) blocks.push_back({index, BlockType::ZfxBlock, kHp});
      } else if (IsChecker(col, row) && row >= 2) {
        const BlockType type =
            board == Board::Squares ? BlockType::ZfxBlock : kTriangles[(col / 2 + row) % 4];
        blocks.push_back({index, type, kHp});
      }
    }
  }
  return blocks;
}

// The outline of a block kind on a tile, in board units, as the board builds it.
std::vector<Vector2> Outline(BlockType type, short index) {
  std::unique_ptr<BlockBase> block;
  switch (type) {
    case BlockType::LeftDownTrigngle:
      block = std::make_unique<LeftDownTrigngle>();
      break;
    case BlockType::RightDownTrigngle:
      block = std::make_unique<RightDownTrigngle>();
      break;
    case BlockType::RightUpTrigngle:
      block = std::make_unique<RightUpTrigngle>();
      break;
    case BlockType::LeftUpTrigngle:
      block = std::make_unique<LeftUpTrigngle>();
      break;
    default: {
      const Vector2 c = GameLayout::CellCentre(GameLayout::Column(index), GameLayout::Row(index));
      return {
          {c.x - 33, c.y - 33}, {c.x + 33, c.y - 33}, {c.x + 33, c.y + 33}, {c.x - 33, c.y + 33}};
    }
  }
  block->UpdateIndex(index);
  return {block->_Points.begin(), block->_Points.end()};
}

// A direction that is not too flat, so that balls keep crossing the board.
Vector2 RandomDir() {
  const float a = engine::Random::Range(0.35f, 2.79f);  // radians from +x, upwards or down
  const float s = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
  return {std::cos(a), s * std::sin(a)};
}

// A start point clear of every block: the free rows of the bench board, a free cell otherwise.
Vector2 RandomPos(Board board) {
  if (board == Board::Bench) {
    const float top = GameLayout::GetPos(0, kFirstBenchRow).y;
    return {engine::Random::Range(30.0f, 610.0f), engine::Random::Range(top + 20, 720.0f)};
  }
  for (;;) {
    const int col = static_cast<int>(engine::Random::Range(0.0f, 8.999f));
    const int row = static_cast<int>(engine::Random::Range(1.0f, 9.999f));
    if (row >= 2 && IsChecker(col, row)) continue;
    const Vector2 c = GameLayout::CellCentre(col, row);
    return {c.x + engine::Random::Range(-18.0f, 18.0f), c.y + engine::Random::Range(-18.0f, 18.0f)};
  }
}

struct Start {
  Vector2 pos;
  Vector2 dir;
};
std::vector<Start> Starts(Board board, int balls) {
  engine::Random::Seed(2024);
  std::vector<Start> starts;
  for (int i = 0; i < balls; ++i) {
    const Vector2 p = RandomPos(board);
    starts.push_back({p, RandomDir()});
  }
  return starts;
}

struct OurScene {
  OurScene(Board board, int balls) {
    harness.Layout(BoardBlocks(board), balls, kRadius);
    const std::vector<Start> starts = Starts(board, balls);
    std::size_t i = 0;
    for (Ball* ball : harness.wnd()._ballmgr.balls) {
      ball->SetPos(starts[i].pos);
      ball->pushTime = 0;
      ball->Launch(starts[i].dir, false);
      ball->_TaoTaoBuff = kHp;  // bounces off the bottom instead of landing
      ++i;
    }
  }
  // Mean speed in units per ms.
  double MeanSpeed() {
    double sum = 0;
    for (Ball* ball : harness.wnd()._ballmgr.balls) sum += ball->_v * ball->_dir.Magnitude();
    return sum / static_cast<double>(harness.wnd()._ballmgr.balls.size());
  }
  GameContext context;  // first: the board lives in it
  BoardHarness harness;
};

struct Box2DScene {
  // Board units to metres: a ball of radius 10 is 0.1 m, its speed of 1 unit per ms 10 m/s.
  static constexpr float kScale = 0.01f;

  Box2DScene(Board board, int balls) : world(b2Vec2(0.0f, 0.0f)) {
    world.SetContinuousPhysics(false);
    b2BodyDef ground;
    b2Body* statics = world.CreateBody(&ground);
    auto polygon = [&](const std::vector<Vector2>& points) {
      std::vector<b2Vec2> v;
      for (Vector2 p : points) v.emplace_back(p.x * kScale, p.y * kScale);
      b2PolygonShape shape;
      shape.Set(v.data(), static_cast<int>(v.size()));
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.filter.categoryBits = 0x0001;
      statics->CreateFixture(&fd);
    };
    auto box = [&](float cx, float cy, float hw, float hh) {
      polygon({{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}});
    };
    for (const BoardHarness::Block& b : BoardBlocks(board)) polygon(Outline(b.type, b.index));
    box(0.0f, 374.0f, 10.0f, 374.0f);    // left wall, inner face x = 10
    box(640.0f, 374.0f, 10.0f, 374.0f);  // right wall, inner face x = 630
    box(320.0f, -10.0f, 320.0f, 10.0f);  // top
    box(320.0f, 778.0f, 320.0f, 30.0f);  // bottom line, y = 748
    for (const Start& s : Starts(board, balls)) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(s.pos.x * kScale, s.pos.y * kScale);
      bd.linearVelocity.Set(s.dir.x * 1000.0f * kScale, s.dir.y * 1000.0f * kScale);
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
      bodies.push_back(body);
      body->CreateFixture(&fd);
    }
  }
  // Mean speed in board units per ms.
  double MeanSpeed() const {
    double sum = 0;
    for (const b2Body* body : bodies) sum += body->GetLinearVelocity().Length() / (1000.0 * kScale);
    return sum / static_cast<double>(bodies.size());
  }
  b2World world;
  std::vector<b2Body*> bodies;
};

// Time per ball and tick, as a counter (printed with its SI prefix: "48n" is 48 ns).
benchmark::Counter PerBallTick(const benchmark::State& state, int balls) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * balls,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Benchmark arguments: the board, then the ball count.
void BoardArgs(benchmark::internal::Benchmark* b) {
  for (int board = 0; board < 3; ++board) {
    for (int balls : {100, 1000, 10000}) b->Args({board, balls});
  }
}

void BM_BoardTick(benchmark::State& state) {
  const auto board = static_cast<Board>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  OurScene scene(board, count);
  BallMgr& balls = scene.harness.wnd()._ballmgr;
  const double speedBefore = scene.MeanSpeed();
  for (auto _ : state) {
    benchmark::DoNotOptimize(balls.Update(16));
  }
  state.SetLabel(kBoardNames[static_cast<int>(board)]);
  state.counters["speed_kept"] = scene.MeanSpeed() / speedBefore;
  state.counters["per_ball_tick"] = PerBallTick(state, count);
}

void BM_Box2DStep(benchmark::State& state) {
  const auto board = static_cast<Board>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  Box2DScene scene(board, count);
  const double speedBefore = scene.MeanSpeed();
  // The first steps build the broad phase's pairs and contacts: not part of a steady tick.
  for (int i = 0; i < kWarmUpSteps; ++i) Box2DStep(scene.world);
  for (auto _ : state) {
    Box2DStep(scene.world);
  }
  state.SetLabel(kBoardNames[static_cast<int>(board)]);
  state.counters["speed_kept"] = scene.MeanSpeed() / speedBefore;
  state.counters["per_ball_tick"] = PerBallTick(state, count);
}

BENCHMARK(BM_BoardTick)->Apply(BoardArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Apply(BoardArgs)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of each benchmark, board and ball count, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using Key = std::pair<int, int>;  // board, balls
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      const std::size_t first = name.find('/');
      const std::size_t second = name.find('/', first + 1);
      const Key key{std::atoi(name.substr(first + 1).c_str()),
                    std::atoi(name.substr(second + 1).c_str())};
      const double perIteration = run.GetAdjustedRealTime();
      if (name.rfind("BM_BoardTick", 0) == 0) ours[key] = perIteration;
      if (name.rfind("BM_Box2DStep", 0) == 0) box2d[key] = perIteration;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<Key, double> ours;
  std::map<Key, double> box2d;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "Box2D %d.%d.%d: one %.0f ms step per tick, %d velocity and %d position iterations, "
      "continuous collision off, balls not bullets, restitution 1, ball-ball contacts off\n",
      b2_version.major, b2_version.minor, b2_version.revision, kBox2DStep * 1000.0f,
      kBox2DVelocityIterations, kBox2DPositionIterations);
  for (const auto& [key, ours] : reporter.ours) {
    auto peer = reporter.box2d.find(key);
    if (peer == reporter.box2d.end() || peer->second <= 0.0) continue;
    const auto& [board, count] = key;
    std::printf(
        "%-9s %5d balls: board tick %.1f ns/ball, Box2D step %.1f ns/ball, Box2D / ours = %.2f\n",
        kBoardNames[board], count, 1000.0 * ours / count, 1000.0 * peer->second / count,
        peer->second / ours);
  }
  benchmark::Shutdown();
  return 0;
}
