// Cost of one circle-polygon separating-axis test with its contact (a ball bouncing off the
// bottom face of a brick), and of a test that finds the shapes apart.
#include <benchmark/benchmark.h>

#include "board/ball.h"
#include "board/collison_utils.h"
#include "board/polygon.h"

namespace {

Polygon Brick() {
  Polygon p;
  for (Vector2 v : {Vector2{351, 475}, Vector2{285, 475}, Vector2{285, 409}, Vector2{351, 409}}) {
    p._Points.push_back(v);
  }
  p._Pos = {352, 476};
  p._Centroid = {318, 442};
  return p;
}

void BounceOffBrick(benchmark::State& state, Vector2 centre) {
  Polygon brick = Brick();
  Ball ball;
  ball.radius(10);
  ball._Pos = centre;
  Vector2 hit, out;
  float overlap = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ball._Pos);
    bool bounced = CollisonUtils::Bounce({0.6f, -0.8f}, ball, brick, hit, out, overlap);
    benchmark::DoNotOptimize(bounced);
    benchmark::DoNotOptimize(out);
  }
}

void BM_BounceContact(benchmark::State& state) {
  BounceOffBrick(state, {300, 483});
}
void BM_BounceApart(benchmark::State& state) {
  BounceOffBrick(state, {300, 520});
}

}  // namespace

BENCHMARK(BM_BounceContact);
BENCHMARK(BM_BounceApart);
BENCHMARK_MAIN();
