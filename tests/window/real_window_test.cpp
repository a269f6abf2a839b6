// The game as a player meets it: the real program in a window on an X server, driven by real
// mouse events, checked against what the X server shows and what the program prints.
#include "tests/window/real_window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "tests/support/test_util.h"

namespace realwindow {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kBackdrop = 0x141a2e;  // the colour around the design area
// The board container's place in the design, as the package lays it out.
constexpr Vector2 kBoxs{2.0f, 196.0f};
// Where a level's first shot starts, in board units.
constexpr Vector2 kLaunch{318.0f, 733.0f};

// Design point of a board point.
Vector2 Design(Vector2 board) {
  return board + kBoxs;
}

// Centre of a tile's cell in board units (column 0 on the right, row 0 at the bottom).
Vector2 TileCentre(int tile) {
  return {624.0f - 68.0f * static_cast<float>(tile % 9) - 34.0f,
          748.0f - 68.0f * static_cast<float>(tile / 9) - 34.0f};
}

// Lengths of the backdrop bands at the ends of the middle row and the middle column.
struct Bands {
  int left = 0, right = 0, top = 0, bottom = 0;
};
Bands BandsOf(const Picture& p) {
  Bands b;
  const int my = p.height / 2, mx = p.width / 2;
  while (b.left < p.width && p.At(b.left, my) == kBackdrop) ++b.left;
  while (b.right < p.width && p.At(p.width - 1 - b.right, my) == kBackdrop) ++b.right;
  while (b.top < p.height && p.At(mx, b.top) == kBackdrop) ++b.top;
  while (b.bottom < p.height && p.At(mx, p.height - 1 - b.bottom) == kBackdrop) ++b.bottom;
  return b;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!server.Start(error)) GTEST_SKIP() << error;
  }

  // Starts the game with `args` and waits until it shows its window and waits for an aim.
  std::unique_ptr<Game> Start(std::vector<std::string> args, nlohmann::json* ready = nullptr) {
    args.insert(args.end(), {"--trace", "--no-ads", "--data-dir", data.Path(), "--config",
                             data.File("no-config.json")});
    auto game = std::make_unique<Game>(server, args, data.File("stderr.txt"));
    EXPECT_TRUE(game->Running());
    // The window is looked for once the game waits for an aim: while it starts, the program
    // may replace the window it showed first (a renderer that needs another kind of window).
    std::optional<nlohmann::json> line = game->WaitEvent("ready", 30s);
    EXPECT_TRUE(line.has_value()) << "the game never waited for an aim";
    EXPECT_TRUE(game->FindWindow(20s)) << "no window";
    if (ready != nullptr && line) *ready = *line;
    return game;
  }

  // A shot as a player makes it: press on the board near the launch point, drag towards
  // `target` (board units) and release there. Answers the launch line.
  std::optional<nlohmann::json> Shoot(Game& game, Vector2 target) {
    const Vector2 start = kLaunch + (target - kLaunch) * 0.3f;
    game.Press(game.ScreenOf(Design(start)));
    game.MoveTo(game.ScreenOf(Design(target)));
    game.Release();
    return game.WaitEvent("launch", 20s);
  }

  void TearDown() override {
    // What the program said about itself, for a failure's report.
    if (HasFailure()) std::cerr << testsupport::ReadBytes(data.File("stderr.txt"));
  }

  XServer server;
  testsupport::TempDir data;
};

TEST_F(RealWindow, TheGuideFollowsTheDragAndTheReleaseLaunches) {
  auto game = Start({"--level", "5", "--seed", "1"});
  ASSERT_FALSE(HasFailure());
  // The field above the launch point, in window pixels.
  const Vector2 o = game->ScreenOf(Design({10.0f, 300.0f})) - Vector2(game->X(), game->Y());
  const int fx = static_cast<int>(o.x), fy = static_cast<int>(o.y);
  const int fw = static_cast<int>(620.0f * game->Scale()),
            fh = static_cast<int>(420.0f * game->Scale());
  const Picture before = game->Capture();

  game->Press(game->ScreenOf(Design({318.0f, 600.0f})));
  game->MoveTo(game->ScreenOf(Design({120.0f, 420.0f})));
  Picture left;
  ASSERT_TRUE(game->WaitPicture(
      [&](const Picture& p) { return p.Differences(before, fx, fy, fw, fh) > 50; }, 15s, &left))
      << "no guide on the screen while dragging";
  game->MoveTo(game->ScreenOf(Design({520.0f, 420.0f})));
  ASSERT_TRUE(game->WaitPicture(
      [&](const Picture& p) { return p.Differences(left, fx, fy, fw, fh) > 50; }, 15s))
      << "the guide does not follow the finger";
  game->Release();
  const auto launch = game->WaitEvent("launch", 20s);
  ASSERT_TRUE(launch.has_value());
  EXPECT_GT((*launch)["dir"][0].get<float>(), 0.3f) << "the shot goes where the finger was";
  EXPECT_LT((*launch)["dir"][1].get<float>(), -0.3f);
  // With no input at all, the flight shows: the balls move on the screen.
  const Picture flying = game->Capture();
  EXPECT_TRUE(game->WaitPicture(
      [&](const Picture& p) { return p.Differences(flying, fx, fy, fw, fh) > 50; }, 15s))
      << "the balls do not move on the screen";
}

TEST_F(RealWindow, ALevelIsWonWithTheKeyboardAloneAndTheGuideShowsTheKeysAim) {
  auto game = Start({"--level", "2", "--seed", "3"});
  ASSERT_FALSE(HasFailure());
  const Vector2 o = game->ScreenOf(Design({10.0f, 300.0f})) - Vector2(game->X(), game->Y());
  const int fx = static_cast<int>(o.x), fy = static_cast<int>(o.y);
  const int fw = static_cast<int>(620.0f * game->Scale()),
            fh = static_cast<int>(420.0f * game->Scale());
  const Picture before = game->Capture();
  game->Keys({"Left", "Left", "Left"});
  EXPECT_TRUE(game->WaitPicture(
      [&](const Picture& p) { return p.Differences(before, fx, fy, fw, fh) > 50; }, 15s))
      << "no guide on the screen while the keys aim";
  // Aims a player might type, one a round; a level this low cannot be lost.
  const int turns[] = {-3, 9, -14, 5, 12, -7, 2, -11};
  std::optional<nlohmann::json> result;
  for (int round = 0; round < 40 && !result; ++round) {
    const int turn = turns[round % 8];
    std::vector<std::string> keys(static_cast<std::size_t>(std::abs(turn)), turn < 0 ? "a" : "d");
    keys.push_back("space");
    game->Keys(keys);
    ASSERT_TRUE(game->WaitEvent("launch", 20s).has_value()) << "Space did not launch";
    result = game->WaitLine(
        [](const nlohmann::json& j) {
          return j.contains("result") || (j.contains("event") && j["event"] == "ready");
        },
        60s);
    ASSERT_TRUE(result.has_value()) << "the round never ended";
    if (!result->contains("result")) result.reset();
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ((*result)["result"], "won");
}

// Each button on a game of its own: what a button opens (a shop, a dialog) must not take the
// next button's tap.
TEST_F(RealWindow, ATapOnPauseOrATopButtonDoesNotLaunch) {
  // The centres of the buttons above the board, in design units.
  const struct {
    const char* name;
    Vector2 centre;
  } buttons[] = {{"pause", {50, 46}},   {"ball skins", {50, 134}},   {"golden aim", {134, 134}},
                 {"tasks", {512, 134}}, {"extra balls", {594, 134}}, {"video offer", {510, 912}}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    auto game = Start({"--level", "5", "--seed", "1"});
    ASSERT_FALSE(HasFailure());
    const Vector2 at = game->ScreenOf(b.centre);
    const Vector2 w = at - Vector2(game->X(), game->Y());
    const int r = static_cast<int>(30.0f * game->Scale());
    const int x0 = static_cast<int>(w.x) - r, y0 = static_cast<int>(w.y) - r;
    // The button shows that it is pressed, so the press has reached the game. On a loaded
    // machine the X server may drop a press that comes while the window is still settling:
    // a player taps again, and so does the test, up to three times.
    Picture down;
    bool pressed = false;
    for (int attempt = 0; attempt < 3 && !pressed; ++attempt) {
      const Picture up = game->Capture();
      game->Press(at);
      pressed = game->WaitPicture(
          [&](const Picture& p) { return p.Differences(up, x0, y0, 2 * r, 2 * r) > 0; }, 8s, &down);
      if (!pressed) game->Release();
    }
    ASSERT_TRUE(pressed) << "no press shown; " << game->Describe();
    game->Release();
    // The release is shown in a frame after the tick that handled it, and a launch in that
    // tick would have printed its line before.
    ASSERT_TRUE(game->WaitPicture(
        [&](const Picture& p) { return p.Differences(down, x0, y0, 2 * r, 2 * r) > 0; }, 15s))
        << "the press never ends on the screen";
    game->Drain();
    for (const std::string& line : game->Lines()) {
      EXPECT_EQ(line.find("\"launch\""), std::string::npos) << line;
    }
  }
}

// After the window changed size, the design area is centred in it and a shot aimed at a brick
// hits that brick.
TEST_F(RealWindow, AfterAResizeTheInterfaceIsCentredAndAShotHitsTheBrickAimedAt) {
  const struct {
    const char* name;
    int width, height;
  } sizes[] = {{"wide", 1100, 800}, {"narrow", 420, 1200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.name);
    nlohmann::json ready;
    auto game = Start({"--level", "5", "--seed", "1"}, &ready);
    ASSERT_FALSE(HasFailure());
    game->Resize(size.width, size.height);
    game->UpdateGeometry();
    ASSERT_EQ(game->Width(), size.width);
    const Vector2 o = game->Offset();
    Picture shown;
    const bool centred = game->WaitPicture(
        [&](const Picture& p) {
          const Bands b = BandsOf(p);
          return std::abs(b.left - o.x) <= 2 && std::abs(b.right - o.x) <= 2 &&
                 std::abs(b.top - o.y) <= 2 && std::abs(b.bottom - o.y) <= 2;
        },
        5s, &shown);
    const Bands b = BandsOf(shown);
    ASSERT_TRUE(centred) << "bands left " << b.left << " right " << b.right << " top " << b.top
                         << " bottom " << b.bottom << ", expected " << o.x << " and " << o.y;

    // A brick that a straight line from the launch point reaches before any other block.
    int target = -1;
    for (const auto& block : ready["board"]) {
      if (block[1] != 1) continue;  // plain squares
      const Vector2 c = TileCentre(block[0]);
      bool clear = true;
      for (const auto& other : ready["board"]) {
        if (other[0] == block[0]) continue;
        const Vector2 q = TileCentre(other[0]);
        const Vector2 d = c - kLaunch;
        const float t = std::clamp((q - kLaunch).Dot(d) / d.Dot(d), 0.0f, 1.0f);
        if ((kLaunch + d * t - q).Magnitude() < 60.0f) clear = false;
      }
      if (clear) {
        target = block[0];
        break;
      }
    }
    ASSERT_GE(target, 0) << "no brick in clear sight";
    const auto launch = Shoot(*game, TileCentre(target));
    ASSERT_TRUE(launch.has_value());
    const auto after = game->WaitEvent("ready", 30s);
    ASSERT_TRUE(after.has_value());
    int hp = 0;
    for (const auto& block : (*after)["board"]) {
      if (block[0] == target) hp = block[2];
    }
    int before = 0;
    for (const auto& block : ready["board"]) {
      if (block[0] == target) before = block[2];
    }
    EXPECT_LT(hp, before) << "tile " << target << " was not hit";
  }
}

// Leaving an endless game by closing the window or by a signal stores it; the next start
// resumes the same board, score, balls and row counter.
TEST_F(RealWindow, AnEndlessGameLeftAnyWayResumesWhereItStood) {
  const struct {
    const char* name;
    int signal;  // 0: the window is closed
  } ways[] = {{"window closed", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    std::filesystem::remove(data.File("settings.db"));
    auto game = Start({"--endless", "--seed", "7"});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Shoot(*game, {200.0f, 200.0f}).has_value());
    std::optional<nlohmann::json> left = game->WaitEvent("ready", 30s);
    ASSERT_TRUE(left.has_value());
    if (way.signal == 0) {
      game->CloseWindow();
    } else {
      game->Signal(way.signal);
    }
    EXPECT_EQ(game->WaitExit(20s), 0);
    ASSERT_TRUE(game->WaitEvent("result", 1s).has_value()) << "no result line";

    nlohmann::json resumed;
    game = Start({"--endless", "--seed", "8"}, &resumed);
    ASSERT_FALSE(HasFailure());
    for (const char* key : {"rows", "score", "balls", "board"}) {
      EXPECT_EQ(resumed[key], (*left)[key]) << key;
    }
    EXPECT_GT((*left)["rows"].get<int>(), 0);
    game->CloseWindow();
    EXPECT_EQ(game->WaitExit(20s), 0);
  }
}

}  // namespace
}  // namespace realwindow
