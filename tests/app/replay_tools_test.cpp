// Tools in a recorded game: a tool used in a game is recorded at its tick and replayed there,
// so that a replay of a game in which tools were used ends on the same line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "session/play_session.h"
#include "tests/support/test_util.h"

namespace {

const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

// Standard output of the program run headless with a fresh data folder.
std::string Play(const std::string& flags) {
  testsupport::TempDir data;
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kProgram +
                              " --headless --data-dir " + data.Path() + " " + flags +
                              " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    ::pclose(pipe);
  }
  return out;
}

AimRecord Read(const std::string& path) {
  AimRecord record;
  std::string error;
  EXPECT_TRUE(AimRecord::Parse(testsupport::ReadBytes(path), record, error)) << error;
  return record;
}

TEST(ReplayTools, AToolUsedInAGameIsRecordedAndReplayedAtItsTick) {
  testsupport::TempDir files;
  const std::string botGame = files.File("bot.txt");
  const std::string original = Play("--level 4 --autoplay --seed 11 --record " + botGame);
  ASSERT_FALSE(original.empty());

  // The same aims, with a screen bomb in the wait before the first shot.
  AimRecord withBomb = Read(botGame);
  ASSERT_FALSE(withBomb.aims.empty());
  withBomb.bot = false;
  withBomb.uses.push_back({withBomb.aims.front().tick - 1, 0});
  const std::string bombed = files.File("bombed.txt");
  testsupport::WriteBytes(bombed, withBomb.Write());
  const std::string bombedLine = Play("--replay " + bombed);
  ASSERT_FALSE(bombedLine.empty());
  EXPECT_NE(bombedLine, original) << "the bomb changed nothing";
  EXPECT_EQ(Play("--replay " + bombed), bombedLine);

  // That game recorded as it is played holds the bomb where it was used...
  const std::string again = files.File("again.txt");
  {
    testsupport::TempDir data;
    engine::HeadlessBackend backend;
    AppOptions options;
    options.headless = true;
    options.dataDir = data.Path();
    options.replayFile = bombed;
    options.recordFile = again;
    ASSERT_EQ(RunApp(options, &backend), 0);
  }
  const AimRecord recorded = Read(again);
  ASSERT_EQ(recorded.uses.size(), 1u);
  EXPECT_EQ(recorded.uses[0].tick, withBomb.uses[0].tick);
  EXPECT_EQ(recorded.uses[0].input, 0);
  EXPECT_NE(testsupport::ReadBytes(again).find("use " + std::to_string(recorded.uses[0].tick) +
                                               " bomb\n"),
            std::string::npos);
  // ...and its replay ends on the same line.
  EXPECT_EQ(Play("--replay " + again), bombedLine);
}

TEST(ReplayTools, AContinueChosenAfterALossIsGivenBackAtItsTick) {
  // Shots along the bottom do little: the first level from 30 on that they lose.
  testsupport::TempDir files;
  const std::string lost = files.File("lost.txt");
  std::string aims;
  std::string lostLine;
  for (int level = 30; level < 60 && lostLine.find("\"result\":\"lost\"") == std::string::npos;
       ++level) {
    aims =
        "ninefold-aims 1\nmode level\nlevel " + std::to_string(level) + "\nseed 4\nplayer touch\n";
    for (int i = 1; i <= 60; ++i) aims += "aim " + std::to_string(i) + " 5 745\n";
    testsupport::WriteBytes(lost, aims + "end 200000\n");
    lostLine = Play("--replay " + lost);
  }
  ASSERT_NE(lostLine.find("\"result\":\"lost\""), std::string::npos) << lostLine;
  const std::string::size_type at = lostLine.find("\"ticks\":") + 8;
  const long long lossTick = std::stoll(lostLine.substr(at));

  // The player continued a little later: the three lowest rows go and the game goes on.
  const std::string continued = files.File("continued.txt");
  testsupport::WriteBytes(
      continued, aims + "choice " + std::to_string(lossTick + 7) + " continue\nend 200000\n");
  const std::string line = Play("--replay " + continued);
  EXPECT_NE(line, lostLine);
  EXPECT_GT(std::stoll(line.substr(line.find("\"ticks\":") + 8)), lossTick + 7) << line;
  EXPECT_EQ(Play("--replay " + continued), line);
}

TEST(ReplayTools, UnknownInputsAndInputsOutOfOrderAreRefused) {
  const std::string head = "ninefold-aims 1\nmode level\nlevel 4\nseed 1\nplayer touch\n";
  for (const std::string& bad :
       {std::string("use 70 rocket\n"), std::string("use x bomb\n"),
        std::string("use 80 bomb\nuse 70 drop\n"), std::string("choice 70 surrender\n"),
        std::string("choice 90 continue\nchoice 80 next\n")}) {
    AimRecord record;
    std::string error;
    EXPECT_FALSE(AimRecord::Parse(head + bad, record, error)) << bad;
    EXPECT_NE(error.find("not understood"), std::string::npos) << error;
  }
}

}  // namespace
