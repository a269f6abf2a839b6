// level_check: plays every level of a level set headless with the autoplay bot and reports,
// per level and in a summary, whether it was cleared, its stars, rounds and score against the
// star thresholds. Reads any level file (the shipped set or a downloaded one).
//
//   level_check [--levels FILE] [--balls FILE] [--from N] [--to N] [--every K]
//               [--expect FILE] [--write-expect FILE] [--quiet]
//
// The levels are played on the game screen itself, the bot's aims sent as touches, as the
// command line's autoplay plays them.
// --write-expect records the outcomes in an expectations file; --expect compares against one
// and exits 1 when any outcome differs. Exit 2 for bad flags or unreadable files.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim_run.h"
#include "session/lv_data.h"
#include "session/lv_unit.h"

namespace {

// Defaults play the whole set found under NINEFOLD_ASSET_DIR. An empty expect or writeExpect means
// that step is skipped.
struct Args {
  std::string levels = std::string(NINEFOLD_ASSET_DIR) + "/levels/lvdata.json";
  std::string balls = std::string(NINEFOLD_ASSET_DIR) + "/levels/ball.json";
  int from = 1;
  int to = 0;  // 0: the last level of the set
  int every = 1;
  std::string expect;
  std::string writeExpect;
  bool quiet = false;
};

// Takes whole decimal numbers from 0 to 1000000 and leaves out untouched on failure. The end
// pointer must have moved and must stand on the closing zero, so "" and "12x" are both refused. A
// number too big for long comes back from strtol as its limit, which the range test also refuses.
bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

// Returns the exit code so that callers can write return Usage(...). The text is used only during
// the call, so passing c_str() of a temporary string is fine.
int Usage(const char* why) {
  std::fprintf(stderr, "level_check: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A flag that needs a value matches only when one follows, so a trailing "--levels" falls
    // through to the last branch and its shared message.
    const bool hasValue = i + 1 < argc;
    if (a == "--quiet") {
      args.quiet = true;
    } else if (a == "--levels" && hasValue) {
      args.levels = argv[++i];
    } else if (a == "--balls" && hasValue) {
      args.balls = argv[++i];
    } else if (a == "--expect" && hasValue) {
      args.expect = argv[++i];
    } else if (a == "--write-expect" && hasValue) {
      args.writeExpect = argv[++i];
    } else if ((a == "--from" || a == "--to" || a == "--every") && hasValue) {
      // The three number flags share one parse; the conditional below picks the field to set.
      // "--to 0" is accepted and means the same as leaving it out.
      int v = 0;
      if (!ParseInt(argv[++i], v)) return Usage(("bad value for " + a).c_str());
      (a == "--from" ? args.from : a == "--to" ? args.to : args.every) = v;
    } else {
      return Usage(("unknown flag or missing value: " + a).c_str());
    }
  }
  // A step of 0 would keep the play loop on one level for good, and levels are numbered from 1.
  if (args.every < 1 || args.from < 1) return Usage("--from and --every must be at least 1");

  const std::optional<std::string> levelText = engine::ReadFile(args.levels);
  if (!levelText) return Usage(("cannot read " + args.levels).c_str());
  auto levels = ParseLevelFile(*levelText);
  if (!levels) return Usage(("not a level file: " + args.levels).c_str());
  // Unlike the level file, a ball file that cannot be read does not end the run: balls stays empty
  // and a warning is printed.
  std::vector<std::uint8_t> balls;
  if (const std::optional<std::string> ballText = engine::ReadFile(args.balls)) {
    if (auto parsed = ParseBallFile(*ballText)) balls = *parsed;
  } else {
    std::fprintf(stderr, "level_check: no ball counts (%s): every level starts with 66\n",
                 args.balls.c_str());
  }

  // The in-memory store goes in before the profile is built and started, so the profile starts
  // with that store in place.
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData profile(0.0);
  profile._Start();
  // PlayLevelOnScreen is handed only a level number and options, not the set, so the profile and
  // this filled LvData must be ready before the play loop.
  LvData data("", "");
  data.LvDatas = *levels;
  data.ballNum = balls;
  const int count = static_cast<int>(data.LvDatas.size());
  MyData::SUM_LV = count;
  // A --to past the end is cut to the set's size. If --from lies beyond last, no level is played
  // and the summary shows zeros.
  const int last = args.to > 0 ? std::min(args.to, count) : count;

  std::map<int, std::string> expected;
  if (!args.expect.empty()) {
    const std::optional<std::string> text = engine::ReadFile(args.expect);
    if (!text) return Usage(("cannot read " + args.expect).c_str());
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      // The whole line is kept because it is compared as text later; atoi reads just the leading
      // level number as its key. "12 won 3 5400 4" becomes entry 12, and a later line for level 12
      // replaces it.
      expected[std::atoi(line.c_str())] = line;
    }
  }

  // Identical levels, by their text in the level-file format.
  std::map<std::string, int> seen;
  int duplicates = 0;
  for (int l = 1; l <= count; ++l) {
    const std::string key = WriteLevelFile({data.LvDatas[static_cast<std::size_t>(l - 1)]});
    // emplace keeps the first level with a given text, so if levels 4, 7 and 9 are alike, 7 and 9
    // are both reported as repeating 4 and duplicates is 2. This covers the whole set, whatever
    // --from and --to say.
    auto [it, fresh] = seen.emplace(key, l);
    if (!fresh) {
      ++duplicates;
      std::printf("level %d repeats level %d\n", l, it->second);
    }
  }

  BotLevelOptions options;
  const auto start = std::chrono::steady_clock::now();
  int played = 0, won = 0, lost = 0, stopped = 0, oneRound = 0, mismatches = 0;
  int starCount[4] = {};
  int longestRound = 0, longestRoundLevel = 0, tooLong = 0;
  std::int64_t gameTicks = 0, thinkTicks = 0;
  std::string record = "# level result stars score rounds\n";
  // With --from 5 --to 30 --every 10 this plays levels 5, 15 and 25.
  for (int l = args.from; l <= last; l += args.every) {
    const BotLevelResult r = PlayLevelOnScreen(l, options);
    ++played;
    gameTicks += r.ticks;
    if (r.longestRound > kLongestLevelRound) ++tooLong;
    // The strict comparison keeps the earliest level when two share the longest round.
    if (r.longestRound > longestRound) {
      longestRound = r.longestRound;
      longestRoundLevel = l;
    }
    thinkTicks += r.thinkTicks;
    if (r.result == "won") {
      ++won;
      // Stars index the array directly, so they must lie in 0 to 3. Entry 0 is not printed in the
      // summary.
      ++starCount[r.stars];
      // Levels 1 to 3 are left out because their blocks stand on the tutorial shot's path.
      if (r.rounds == 1 && l > 3) ++oneRound;
    } else if (r.result == "lost") {
      ++lost;
    } else {
      ++stopped;
    }
    // The same text is recorded and compared, so a file from --write-expect matches a later run
    // with equal outcomes.
    const std::string line = OutcomeLine(r);
    record += line + "\n";
    if (!args.quiet) {
      std::printf(
          "level %4d: %-7s stars %d rounds %3d score %6d (two stars %d, three %d) longest "
          "round %5d ticks %s\n",
          l, r.result.c_str(), r.stars, r.rounds, r.score, r.star2, r.star3, r.longestRound,
          r.rounds == 1 && l > 3 && r.result == "won" ? "[one round]" : "");
      std::fflush(stdout);
    }
    if (!args.expect.empty()) {
      auto it = expected.find(l);
      // A played level with no expected line counts as a mismatch, while expected lines for levels
      // outside this run are ignored.
      const std::string want = it == expected.end() ? "(none)" : it->second;
      if (want != line) {
        ++mismatches;
        std::printf("level %d differs: expected \"%s\", got \"%s\"\n", l, want.c_str(),
                    line.c_str());
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("\n%d levels played: %d won (%.1f %%), %d lost, %d stopped\n", played, won,
              played > 0 ? 100.0 * won / played : 0.0, lost, stopped);
  std::printf("stars of won levels: 1 star %d, 2 stars %d, 3 stars %d\n", starCount[1],
              starCount[2], starCount[3]);
  std::printf("won in a single round after level 3: %d; identical levels: %d\n", oneRound,
              duplicates);
  // A tick counts as 0.016 s of game time, so 1000 ticks print as 16.0 s.
  std::printf(
      "longest round: %d ticks (%.1f s of game time), level %d; levels with a round over "
      "%d ticks: %d\n",
      longestRound, longestRound * 0.016, longestRoundLevel, kLongestLevelRound, tooLong);
  // The rate adds the ticks the bot simulated while aiming to those of the games themselves.
  std::printf("time %.2f s; %lld game ticks and %lld simulated by the bot: %.0f ticks/s\n", seconds,
              static_cast<long long>(gameTicks), static_cast<long long>(thinkTicks),
              seconds > 0 ? static_cast<double>(gameTicks + thinkTicks) / seconds : 0.0);
  // The expected lines were read before play began, so --expect and --write-expect may name the
  // same file: the comparison still uses the old contents.
  if (!args.writeExpect.empty()) {
    std::ofstream out(args.writeExpect, std::ios::binary | std::ios::trunc);
    out << record;
    if (!out) return Usage(("cannot write " + args.writeExpect).c_str());
  }
  if (!args.expect.empty()) {
    std::printf("%d outcomes differ from %s\n", mismatches, args.expect.c_str());
    return mismatches == 0 ? 0 : 1;
  }
  // Without --expect, lost or stopped levels do not change the exit code.
  return 0;
}
