// The model of a person: its names and options, the size of its aim error, what it aims at,
// when it presses a tool, and the lines an outside player sends.
#include "session/player_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "session/stdin_player.h"
#include "tests/play/play_fixture.h"

namespace {

using playtest::LevelFromText;
using playtest::PlayFixture;

TEST(PlayerOptions, NamesAndOptionsReadAsWritten) {
  struct Case {
    const char* text;
    bool ok;
    double error;
    PlayerOptions::Target target;
    bool tools, continues;
  };
  const PlayerOptions::Target guide = PlayerOptions::Target::Guide;
  const PlayerOptions::Target lowest = PlayerOptions::Target::Lowest;
  const Case cases[] = {
      {"person", true, 1.0, guide, true, true},
      {"casual", true, 3.0, guide, true, true},
      {"lowest", true, 1.0, lowest, true, true},
      {"person:error=0.5,tools=off", true, 0.5, guide, false, true},
      {"casual:continues=no,target=lowest", true, 3.0, lowest, true, false},
      {"nobody", false, 0, guide, false, false},
      {"person:error=-1", false, 0, guide, false, false},
      {"person:error=2x", false, 0, guide, false, false},
      {"person:colour=red", false, 0, guide, false, false},
      {"person:tools=maybe", false, 0, guide, false, false},
      {"person:error", false, 0, guide, false, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<PlayerOptions> p = ParsePlayer(c.text, error);
    ASSERT_EQ(p.has_value(), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_DOUBLE_EQ(p->aimError, c.error) << c.text;
    EXPECT_EQ(p->target, c.target) << c.text;
    EXPECT_EQ(p->tools, c.tools) << c.text;
    EXPECT_EQ(p->continues, c.continues) << c.text;
  }
}

class PlayerModelTest : public PlayFixture {
 protected:
  void Level(std::initializer_list<std::string_view> rows) {
    SetLevels({LevelFromText(rows), LevelFromText(rows), LevelFromText(rows), LevelFromText(rows)},
              {5, 5, 5, 5});
  }
};

double Degrees(Vector2 a, Vector2 b) {
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.0 / std::numbers::pi;
}

// The aim error is Gaussian with the standard deviation asked for, in degrees, around the
// direction the player means; the same seed draws the same errors.
TEST_F(PlayerModelTest, TheAimErrorHasTheSizeAskedFor) {
  Level({". . . . 9 . . . .", ". . . . . . . . .", ". . . . . . . . ."});
  ASSERT_TRUE(StartLevel(4));
  for (const double sigma : {1.0, 3.0}) {
    PlayerOptions o;
    o.aimError = sigma;
    PlayerModel player(o);
    PlayerModel again(o);
    const Vector2 meant = player.Intended(*wnd);
    double sum = 0.0, squares = 0.0;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
      const Vector2 d = player.Choose(*wnd);
      ASSERT_EQ(d, again.Choose(*wnd));
      const double e = Degrees(meant, d);
      sum += e;
      squares += e * e;
    }
    const double mean = sum / kDraws;
    const double sd = std::sqrt(squares / kDraws - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.15 * sigma) << sigma;
    EXPECT_NEAR(sd, sigma, 0.1 * sigma) << sigma;
  }
}

// Aiming at the lowest brick sends the ball at it; the guide player goes for the extra balls
// its line can reach rather than a high brick.
TEST_F(PlayerModelTest, ItAimsAtWhatItMeansToHit) {
  Level({"9 . . . . . . . .", ". . . . . . . . .", ". . . . . . . A .", ". . . . . . . . ."});
  ASSERT_TRUE(StartLevel(4));
  PlayerOptions o;
  o.target = PlayerOptions::Target::Lowest;
  const Vector2 d = PlayerModel(o).Intended(*wnd);
  const Vector2 from = wnd->LaunchPoint();
  BlockBase* brick = nullptr;
  BlockBase* extra = nullptr;
  for (BlockBase* b : wnd->blocks.blocks_list) (BlockMgr::AsHP(b) != nullptr ? brick : extra) = b;
  ASSERT_NE(brick, nullptr);
  ASSERT_NE(extra, nullptr);
  auto passes = [&](Vector2 dir, const BlockBase* block) {
    const Vector2 c = GameLayout::CellCentre(block->x, block->y);
    const Vector2 to = c - from;
    return std::fabs(to.x * dir.y - to.y * dir.x) < 34.0f;  // within half a tile of the line
  };
  EXPECT_TRUE(passes(d, brick));
  EXPECT_TRUE(passes(PlayerModel(PlayerOptions{}).Intended(*wnd), extra));
}

// A brick in row 1 on a level that descends: the player presses clear-a-row (free, owned or
// paid), once a round; none with tools off, none while nothing is near.
TEST_F(PlayerModelTest, ItPressesAToolWhenALossIsNear) {
  Level({". . . . . . . . .", ". . . 4 4 4 . . ."});
  ASSERT_TRUE(StartLevel(4));
  PlayerOptions off;
  off.tools = false;
  EXPECT_FALSE(PlayerModel(off).ToolToUse(*wnd).has_value());
  PlayerModel player{PlayerOptions{}};
  EXPECT_EQ(player.ToolToUse(*wnd), GameWnd::Input::ZhaOneLine);
  EXPECT_FALSE(player.ToolToUse(*wnd).has_value()) << "one tool a round";

  Level({". . . 4 4 4 . . .", ". . . . . . . . .", ". . . . . . . . ."});
  ASSERT_TRUE(StartLevel(4));
  EXPECT_FALSE(PlayerModel(PlayerOptions{}).ToolToUse(*wnd).has_value());
}

TEST(OutsidePlayer, LinesReadAsTheyAreMeant) {
  struct Case {
    const char* line;
    bool ok;
    OutsideMove::Kind kind;
    Vector2 value;
    int code;
  };
  const Case cases[] = {
      {"aim 300 120.5", true, OutsideMove::Kind::Aim, {300, 120.5f}, 0},
      {"dir -0.4 -0.9", true, OutsideMove::Kind::Dir, {-0.4f, -0.9f}, 0},
      {"use clearrow",
       true,
       OutsideMove::Kind::Use,
       {},
       static_cast<int>(GameWnd::Input::ZhaOneLine)},
      {"choice continue",
       true,
       OutsideMove::Kind::Choice,
       {},
       static_cast<int>(GameWnd::Choice::Continue)},
      {"dir 0 0", false, {}, {}, 0},
      {"aim 300", false, {}, {}, 0},
      {"aim x 3", false, {}, {}, 0},
      {"aim nan 3", false, {}, {}, 0},
      {"use video", false, {}, {}, 0},
      {"use hammer", false, {}, {}, 0},
      {"choice maybe", false, {}, {}, 0},
      {"", false, {}, {}, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<OutsideMove> m = ParseOutsideMove(c.line, error);
    ASSERT_EQ(m.has_value(), c.ok) << "'" << c.line << "': " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.line;
      continue;
    }
    EXPECT_EQ(m->kind, c.kind) << c.line;
    EXPECT_EQ(m->value, c.value) << c.line;
    EXPECT_EQ(m->code, c.code) << c.line;
  }
}

}  // namespace
