// Bad command lines and files in the way of the game: each is refused with its own line and
// exit status, nothing blocks, and nothing of the player's is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/settings_store.h"
#include "session/play_session.h"
#include "tests/hostile/hostile_util.h"
#include "tests/support/test_util.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLineInput, BadFlagsAndFilesGiveTheirLineAndStatus) {
  testsupport::TempDir files;
  const std::string fifo = files.File("fifo");
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here. A program that opened it like a plain file would hang instead of reporting an error.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string configHome = files.File("config-home");
  fs::create_directories(configHome + "/ninefold");
  ASSERT_EQ(::mkfifo((configHome + "/ninefold/config.json").c_str(), 0600), 0);
  const std::string shot = files.File("shot.png");
  // Status 2 goes with a number out of range, 1 with a request that can't be carried out, and 0
  // with an unreadable config, which is reported while the run goes on.
  struct Case {
    std::string flags;
    int exitCode;
    std::string errorPart;  // a piece of the error line
    std::string env = "";
  };
  // 4294967297 is 2^32 + 1 and would become level 1 if cut to 32 bits, just as 4294967298 would
  // become 2 rounds. 2147483647 is the largest number accepted, so it passes the range check and
  // fails later, because there is no such level.
  const Case cases[] = {
      {"--level 4294967297 --autoplay", 2, "from 0 to 2147483647"},
      {"--endless --autoplay --rounds 4294967298", 2, "from 0 to 2147483647"},
      {"--level 2147483647 --autoplay", 1, "no level 2147483647"},
      {"--level 1 --autoplay --max-ticks 30 --record " + files.File("none/aims.txt"), 1,
       "cannot write the aim file"},
      {"--window NoSuchWnd --max-ticks 2 --screenshot " + shot, 1, "no window \"NoSuchWnd\""},
      {"--replay " + fifo, 1, "cannot read the aim file"},
      {"--config " + fifo + " --max-ticks 2", 0, "cannot be read"},
      {"--max-ticks 2", 0, "cannot be read", "XDG_CONFIG_HOME=" + configHome},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // A new data folder for each case keeps one run's store from affecting the next.
    testsupport::TempDir data;
    const hostile::GameRun run = hostile::RunGame(data.Path(), c.flags, c.env);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(Has(run.err, c.errorPart)) << run.err;
  }
  // A refused run must leave nothing behind: no picture of the unknown window, and no folder
  // created to hold the aim file.
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_FALSE(fs::exists(files.File("none")));
}

TEST(CommandLineInput, AimFilesWithOddLinesAreReadOrRefusedWithoutCrashing) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Lines holding only spaces, tabs or a carriage return are skipped, even before the header. A
  // saved line without its value, a saved Coin, an aim without numbers and a number too big for 64
  // bits are refused.
  const Case cases[] = {
      {"ninefold-aims 1\n   \nmode level\n\t\nlevel 2\n", true},
      {"  \t \nninefold-aims 1\n", true},
      {"ninefold-aims 1\n \r\n", true},
      {"ninefold-aims 1\nsaved EndLessScore\n", false},
      {"ninefold-aims 1\nsaved Coin 5000\n", false},
      {"ninefold-aims 1\naim\n", false},
      {"ninefold-aims 1\naim 99999999999999999999 1 1\n", false},
      {"ninefold-aims 1\naim 5 nan 1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AimRecord record;
    std::string error;
    EXPECT_EQ(AimRecord::Parse(c.text, record, error), c.ok) << error;
    // The message must be filled exactly when parsing fails. Both it and the record are new for
    // each case, so no earlier message can satisfy this.
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST(CommandLineInput, AnEndlessReplayStartsFromItsSaveAndWritesNothing) {
  testsupport::TempDir data;
  const std::string store = data.File("settings.db");
  // A saved game from an earlier run.
  ASSERT_EQ(hostile::RunGame(data.Path(), "--endless --autoplay --rounds 12 --seed 2").exitCode, 0);
  const std::string record = data.File("aims.txt");
  const hostile::GameRun played =
      hostile::RunGame(data.Path(), "--endless --autoplay --rounds 3 --seed 9 --record " + record);
  ASSERT_EQ(played.exitCode, 0) << played.err;
  ASSERT_TRUE(Has(testsupport::ReadBytes(record), "saved EndLessHeight ")) << "resumed a save";
  // Read after the recorded run, which may itself change the store, so the comparison below covers
  // the replay alone.
  const std::string before = testsupport::ReadBytes(store);

  const hostile::GameRun replay = hostile::RunGame(data.Path(), "--replay " + record);
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  // The store has moved on since the recording began, so equal output means the replay took its
  // starting state from the saved lines in the aim file. The run on an empty folder below confirms
  // it.
  EXPECT_EQ(replay.out, played.out);
  EXPECT_EQ(testsupport::ReadBytes(store), before);
  // Also on a data folder without the save.
  testsupport::TempDir other;
  EXPECT_EQ(hostile::RunGame(other.Path(), "--replay " + record).out, played.out);
}

// A game that cannot be shown is refused with a line that says why, never played unseen for
// ever: an installed copy whose interface package lost its game screen (one byte of its file
// changed), and a window asked for where there is no display.
TEST(CommandLineInput, AGameThatCannotBeShownIsRefusedWithItsReason) {
  testsupport::TempDir install;
  const std::string program = install.File("bin/ninefold");
  const std::string assets = install.File("share/ninefold/assets");
  fs::create_directories(install.File("bin"));
  fs::create_directories(install.File("share/ninefold"));
  fs::copy_file(hostile::kProgram, program);
  // The assets are copied so that the damage below stays in the temporary folder and the source
  // tree keeps its own.
  fs::copy(std::string(NINEFOLD_SOURCE_DIR) + "/assets", assets, fs::copy_options::recursive);
  const std::string screens = assets + "/ui/Game/20_game.json";
  std::string bytes = testsupport::ReadBytes(screens);
  // No JSON text can begin with an x, so this one byte makes the whole file unparsable.
  bytes[0] = 'x';
  testsupport::WriteBytes(screens, bytes);
  struct Case {
    std::string program;
    std::string flags;
    std::string env;
    std::string errorPart;
  };
  // The last case runs the undamaged program without --headless, and env -u removes the variables
  // through which a display or video driver would be found.
  const Case cases[] = {
      {program, "--headless --level 1 --autoplay --seed 1", "", "no game screen"},
      {program, "--headless --endless --autoplay --seed 1", "", "no game screen"},
      {hostile::kProgram, "--level 1 --max-ticks 30",
       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "no display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    testsupport::TempDir data;
    const hostile::GameRun run = hostile::RunProgram(c.program, data.Path(), c.flags, c.env);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Has(run.err, c.errorPart)) << run.err;
    // A result in the output would mean that a game was played to its end without being shown.
    EXPECT_FALSE(Has(run.out, "\"result\"")) << run.out;
  }
}

}  // namespace
