// The command-line game: the same flags give the same result line, a recorded game replays
// to the same line, and an aim file that is not one is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "session/play_session.h"
#include "tests/support/test_util.h"

namespace {

// Runs the built game as a child process and judges it by its standard output and exit status,
// then tests the aim record directly in this process. Play starts each run and collects both
// results. Recorded aims link the two halves: one run writes a file, another replays it, and the
// text format is checked on its own at the end.
const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

struct Outcome {
  // Holds the raw wait status from pclose, not the exit code, and stays -1 if the pipe could not
  // be opened.
  int status = -1;
  std::string out;  // standard output
};

// Runs the game headless with a fresh data folder.
Outcome Play(const std::string& flags, const std::string& errorsTo = "/dev/null") {
  testsupport::TempDir data;
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kProgram +
                              " --headless --data-dir " + data.Path() + " " + flags + " 2>" +
                              errorsTo;
  Outcome run;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) run.out += buf;
    run.status = ::pclose(pipe);
  }
  return run;
}

TEST(CommandLine, SameFlagsSameLineAndAReplayEndsTheSame) {
  testsupport::TempDir files;
  const std::string record = files.File("aims.txt");
  const Outcome first = Play("--level 4 --autoplay --seed 11 --record " + record);
  const Outcome second = Play("--level 4 --autoplay --seed 11");
  ASSERT_EQ(first.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(first.out.rfind("{\"mode\":\"level\",\"level\":4,\"result\":\"", 0), 0u) << first.out;
  EXPECT_EQ(first.out.back(), '\n');
  EXPECT_EQ(first.out.find('\n'), first.out.size() - 1) << "one line only";
  EXPECT_EQ(first.out, second.out);

  // No level or seed is given, so the replay has to take them from the recorded file.
  const Outcome replay = Play("--replay " + record);
  EXPECT_EQ(replay.status, 0);
  EXPECT_EQ(replay.out, first.out);
}

TEST(CommandLine, RoundsAndTickLimitsStopTheGame) {
  const Outcome rounds = Play("--endless --autoplay --rounds 2 --seed 3");
  EXPECT_NE(rounds.out.find("\"mode\":\"endless\""), std::string::npos) << rounds.out;
  EXPECT_NE(rounds.out.find("\"result\":\"stopped\""), std::string::npos);
  // The trailing comma keeps 20 or 21 from passing as 2.
  EXPECT_NE(rounds.out.find("\"rounds\":2,"), std::string::npos);

  const Outcome ticks = Play("--level 6 --autoplay --seed 3 --max-ticks 40");
  EXPECT_NE(ticks.out.find("\"result\":\"stopped\""), std::string::npos) << ticks.out;
  // Forty ticks end the run before the first round is complete.
  EXPECT_NE(ticks.out.find("\"rounds\":0,\"ticks\":40}"), std::string::npos);
}

TEST(CommandLine, BadGamesAreRefused) {
  testsupport::TempDir files;
  testsupport::WriteBytes(files.File("bad.txt"), "ninefold-aims 1\naim x y z\n");
  struct Case {
    std::string flags;
    int exitCode;
  };
  // Flags that clash or hold an invalid value exit with 2; a file or level that cannot be used
  // exits with 1. Autoplay with a bad replay file gives 2, so the flags are judged before the
  // file.
  for (const Case& c :
       {Case{"--replay " + files.File("bad.txt"), 1},
        Case{"--replay " + files.File("missing.txt"), 1}, Case{"--level 0 --autoplay", 2},
        Case{"--level 99999 --autoplay", 1}, Case{"--level 2 --endless", 2},
        Case{"--autoplay --replay " + files.File("bad.txt"), 2},
        Case{"--record a --replay b", 2}}) {
    const Outcome run = Play(c.flags);
    // An exit code has meaning only after a normal exit, so a run killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(run.status)) << c.flags;
    EXPECT_EQ(WEXITSTATUS(run.status), c.exitCode) << c.flags;
    EXPECT_EQ(run.out, "") << c.flags;
  }
}

TEST(AimRecord, WritesAndReadsBackExactly) {
  AimRecord record;
  record.level = 12;
  record.seed = 18446744073709551615ull;
  record.bot = true;
  // These floats need many digits or an exponent, so rounding while writing would show.
  record.aims = {{64, {619.83997f, 530.52814f}}, {1357, {0.1f, 1e-7f}}};
  record.end = 2000;
  AimRecord back;
  std::string error;
  ASSERT_TRUE(AimRecord::Parse(record.Write(), back, error)) << error;
  EXPECT_EQ(back.Write(), record.Write());
  // Compares the number itself, because two equal texts could both have lost the same digits.
  EXPECT_EQ(back.aims[1].touch.y, 1e-7f);

  struct Bad {
    const char* text;
  };
  // Refused in turn: empty text, no header, another format number, two aims on the same tick, an
  // unknown mode and level 0.
  for (Bad bad : {Bad{""}, Bad{"level 3\n"}, Bad{"ninefold-aims 2\n"},
                  Bad{"ninefold-aims 1\naim 5 1 1\naim 5 2 2\n"},
                  Bad{"ninefold-aims 1\nmode sideways\n"}, Bad{"ninefold-aims 1\nlevel 0\n"}}) {
    EXPECT_FALSE(AimRecord::Parse(bad.text, back, error)) << bad.text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

namespace {

// Runs the game headless with `input` on its standard input; standard error goes to `err`.
Outcome PlayWithInput(const std::string& flags, const std::string& input, const std::string& err) {
  testsupport::TempDir data;
  testsupport::TempDir files;
  const std::string in = files.File("in.txt");
  {
    std::FILE* f = std::fopen(in.c_str(), "w");
    std::fputs(input.c_str(), f);
    std::fclose(f);
  }
  return Play(flags + " < " + in, err);
}

}  // namespace

// The player model's game records its aims and tools and replays to the same end.
TEST(CommandLine, AModelPlayersGameReplaysTheSame) {
  testsupport::TempDir files;
  const std::string record = files.File("aims.txt");
  const Outcome first = Play("--level 9 --player person --seed 5 --record " + record);
  ASSERT_EQ(first.status, 0);
  EXPECT_NE(first.out.find("\"level\":9,\"result\":\""), std::string::npos) << first.out;
  EXPECT_EQ(Play("--level 9 --player person --seed 5").out, first.out);
  EXPECT_EQ(Play("--replay " + record).out, first.out);
  EXPECT_NE(testsupport::ReadBytes(record).find("player touch"), std::string::npos);
  EXPECT_NE(Play("--level 9 --player nobody").status, 0);
}

// An outside player: each wait writes the ready line with the launch point and the geometry;
// a bad line gets an error line and the game waits for the next; a direction launches; the end
// of the input stops the game.
TEST(CommandLine, AnOutsidePlayerPlaysOverStandardInput) {
  testsupport::TempDir files;
  const std::string err = files.File("err.txt");
  const std::string record = files.File("aims.txt");
  const Outcome run = PlayWithInput("--level 5 --player stdin --seed 2 --record " + record,
                                    "dir 0.3 -1\nshoot now\nuse hammer\ndir -0.2 -1\n", err);
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\n', at);
    lines.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u) << run.out;  // three waits, then the result line
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind("{\"event\":\"ready\",\"round\":", 0), 0u);
    EXPECT_NE(lines[static_cast<std::size_t>(i)].find("\"launch\":["), std::string::npos);
    EXPECT_NE(lines[static_cast<std::size_t>(i)].find("\"geometry\":{\"tile\":68"),
              std::string::npos);
  }
  EXPECT_NE(lines[3].find("\"result\":\"stopped\",\"stars\":0"), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("\"rounds\":2,"), std::string::npos) << lines[3];
  const std::string errors = testsupport::ReadBytes(err);
  EXPECT_NE(errors.find("not understood: 'shoot now'"), std::string::npos) << errors;
  EXPECT_NE(errors.find("unknown tool 'hammer'"), std::string::npos) << errors;
  // Its game replays like any other.
  EXPECT_EQ(Play("--replay " + record).out, lines[3] + "\n");
}

namespace {

// Endless never ends by an empty board: tools that empty a new run's board leave the run going,
// and the rounds after it are played as after any round.
TEST(CommandLine, AnEndlessBoardEmptiedByToolsGoesOnWithTheNextRows) {
  testsupport::TempDir files;
  std::string input;
  for (int i = 0; i < 12; ++i) input += "use bomb\nuse clearrow\n";
  input += "dir 0.1 -1\ndir -0.1 -1\n";
  const Outcome run =
      PlayWithInput("--endless --player stdin --seed 1 --data-dir " + files.File("data"), input,
                    files.File("err.txt"));
  ASSERT_EQ(run.status, 0);
  const std::string last = run.out.substr(run.out.rfind("{\"mode\""));
  EXPECT_NE(last.find("\"result\":\"stopped\""), std::string::npos) << last;
  EXPECT_NE(last.find("\"rounds\":2,"), std::string::npos) << last;
}

}  // namespace
