// The same board and volley give the same result, bit for bit, on every build: a fixed board
// with every kind of block and a seeded volley, hashed after a fixed number of ticks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/clock.h"
#include "engine/random.h"
#include "session/board_harness.h"
#include "session/game_wnd.h"

namespace {

// Squares, a double, a fixed block, the four triangles, the four bombs, the beams, both
// add-ball blocks and the random-direction block.
constexpr const char* kBoard =
    "3 . #5:4 . 6 . #3:5 . 2\n"
    ". #20 . 9 . #24 . 7 .\n"
    "#8:2 . 12 . #10:3 . d4 . #4:6\n"
    ". 5 . #21 . #18 . 8 .\n"
    "#6:7 . f9 . #9:2 . 11 . #7:2\n"
    ". 4 . 6 . #25 . #19 .\n"
    "10 . 3 . 15 . 2 . 5";

std::uint64_t RunVolley() {
  engine::Random::Seed(90210);
  BoardHarness h;
  EXPECT_TRUE(h.LayoutText(kBoard, 40, 12));
  h.Launch({-0.37f, -0.93f});
  for (int t = 0; t < 900; ++t) {
    engine::Clock::inst().OnTick();
    h.Tick();
  }
  // The volley reaches the special blocks, so that the hash covers them.
  const BoardFx& fx = h.wnd().blocks.fx;
  EXPECT_GT(fx.Count(PoolType::BomBoxEffect), 0);
  EXPECT_GT(fx.Count(PoolType::FireEffect), 0);
  EXPECT_GT(fx.Count(PoolType::SjxEffect), 0);
  EXPECT_GT(h.BallCount(), 40);
  return h.Hash();
}

}  // namespace

TEST(Determinism, AFixedVolleyHashesToTheCommittedValue) {
  const std::uint64_t first = RunVolley();
  EXPECT_EQ(RunVolley(), first);
  // Changing any rule of the simulation changes this value; update it only on purpose.
  EXPECT_EQ(first, 13622812126135748727ull);
}

TEST(Determinism, TheBoardIsBuiltWithoutFusedMultiplyAdd) {
  std::ifstream in(NINEFOLD_BINARY_DIR "/compile_commands.json");
  ASSERT_TRUE(in) << "compile_commands.json is written by the build";
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  int boardSources = 0;
  for (std::size_t at = all.find("\"file\""); at != std::string::npos;
       at = all.find("\"file\"", at + 1)) {
    const std::size_t open = all.rfind('{', at);
    const std::size_t close = all.find('}', at);
    const std::string entry = all.substr(open, close - open);
    if (entry.find("/board/") == std::string::npos || entry.find("/tests/") != std::string::npos) {
      continue;
    }
    ++boardSources;
    EXPECT_NE(entry.find("-ffp-contract=off"), std::string::npos) << entry;
  }
  EXPECT_GT(boardSources, 0);
}
