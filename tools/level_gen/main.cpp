// level_gen: makes the level set and the ball counts from a seed and a difficulty curve,
// and writes them in the level-file and ball-count formats.
//
//   level_gen [--curve FILE] [--levels-out FILE] [--balls-out FILE] [--count N] [--jobs N]
//             [--no-check] [--player NAME[:OPTIONS]] [--seeds N]
//
// Each level is played by the autoplay bot on the game screen as it is made: a level the bot loses
// is made again with smaller numbers, a level past the third that the bot clears in one round again
// with larger ones, so that the set stays winnable and no later level is over in one shot; a level
// with a round longer than two minutes of game time is laid out anew.
// With --player each level is fitted to the player model instead: made again, easier or harder,
// until the model's first-try win rate over --seeds seeds (default 5) is near the target of its
// level (every game in levels 1-20, then a gentle descent with the curve's rhythm of easier and
// harder levels, never under 20 %), and the bot wins it at every one of those seeds with no
// round over 5,000 ticks.
// --jobs plays levels in that many processes at once. Exit 2 for bad flags or files.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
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
#include "session/player_run.h"
#include "tools/level_gen/curve.h"
#include "tools/level_gen/layout.h"

namespace {

constexpr int kAttempts = 10;

struct Made {
  LevelDraft draft;
  BotLevelResult result;
  double scale = 1.0;
  int attempts = 0;
};

// Whether the bot's game fits the level: won, no round longer than the set allows, and past
// level 3 not over in one round nor faster than the curve asks.
bool Acceptable(const Curve& curve, int level, const BotLevelResult& r) {
  if (r.result != "won" || r.longestRound > kLongestLevelRound) return false;
  if (level <= 3) return true;
  const int minRounds = std::max(2, static_cast<int>(curve.At(level).minRounds));
  return r.rounds >= minRounds;
}

// Makes level `level` and, when checking, plays it until a version passes.
Made MakeChecked(const Curve& curve, int level, int salt, bool check, LvData& data) {
  Made m;
  std::optional<Made> bestWon;  // when no version passes: the won one that lasted longest
  double scale = 1.0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    m.draft = MakeLevel(curve, level, scale, salt + attempt);
    m.scale = scale;
    m.attempts = attempt + 1;
    if (!check) return m;
    data.LvDatas.assign(static_cast<std::size_t>(level), m.draft.unit);
    data.ballNum.assign(static_cast<std::size_t>(level), static_cast<std::uint8_t>(m.draft.balls));
    m.result = PlayLevelOnScreen(level, BotLevelOptions{});
    if (Acceptable(curve, level, m.result)) return m;
    const bool won = m.result.result == "won";
    const bool tooLong = m.result.longestRound > kLongestLevelRound;
    if (won && !tooLong && (level <= 3 || m.result.rounds > 1) &&
        (!bestWon || m.result.rounds > bestWon->result.rounds)) {
      bestWon = m;
    }
    // A level with a round too long is laid out anew at the same scale.
    if (!tooLong || !won) scale *= won ? 1.35 : 0.8;
  }
  if (bestWon) {
    bestWon->attempts = m.attempts;
    return *bestWon;
  }
  return m;
}

// One made level as a line of numbers: level, balls, attempts, result, rounds, then the
// counts and values of LvNum and LvType. (The level file's own reader judges a level by its
// place in a set, which a single level out of its set has not.)
// The player model's first-try win rate wanted at `level`.
double TargetRate(const Curve& curve, int level) {
  if (level <= 20) return 1.0;
  const double t = std::min(1.0, (level - 20) / 980.0);
  const double base = 0.85 - 0.40 * t;
  // The rhythm's harder levels (multiplier above 1) are won less often.
  return std::clamp(base / std::pow(curve.Rhythm(level), 1.5), 0.2, 1.0);
}

struct PlayerFit {
  PlayerOptions player;
  int seeds = 5;
};

// The bot's longest round allowed when fitting to the player.
constexpr int kFitLongestRound = 5000;

// Makes level `level` and plays it with the player model and the bot until a version fits
// (see the file's head); `scale` carries the hit-point scale from level to level.
Made MakeForPlayer(const Curve& curve, int level, int salt, const PlayerFit& fit, double& scale,
                   LvData& data) {
  const double target = TargetRate(curve, level);
  double lo = level <= 20 ? 1.0 : std::max(0.2, target - 0.2);
  double hi = level <= 20 ? 1.0 : std::min(1.0, target + 0.2);
  std::optional<Made> best;
  double bestMiss = 1e9;
  Made m;
  // After kFitAttempts without a fit the window widens to any rate the set allows.
  constexpr int kFitAttempts = 14;
  for (int attempt = 0; attempt < 2 * kFitAttempts; ++attempt) {
    if (attempt == kFitAttempts) {
      if (best) break;
      lo = level <= 20 ? 0.8 : 0.2;
      hi = 1.0;
    }
    m.draft = MakeLevel(curve, level, scale, salt + attempt);
    // Below the curve's numbers a level also gets more balls: hit points bottom out at 1.
    if (scale < 1.0) {
      m.draft.balls =
          std::min(255, static_cast<int>(std::lround(m.draft.balls / std::sqrt(scale))));
    }
    m.scale = scale;
    m.attempts = attempt + 1;
    data.LvDatas.assign(static_cast<std::size_t>(level), m.draft.unit);
    data.ballNum.assign(static_cast<std::size_t>(level), static_cast<std::uint8_t>(m.draft.balls));
    int wins = 0;
    for (int seed = 1; seed <= fit.seeds; ++seed) {
      PlayerLevelOptions o;
      o.player = fit.player;
      o.player.tools = false;
      o.player.continues = false;
      o.seed = static_cast<std::uint64_t>(seed);
      if (PlayLevelAsPlayer(level, o).game.result == "won") ++wins;
    }
    const double rate = static_cast<double>(wins) / fit.seeds;
    if (rate < lo - 1e-9) {
      scale *= rate == 0.0 ? 0.6 : 0.8;
      continue;
    }
    if (rate > hi + 1e-9) {
      scale *= 1.3;
      continue;
    }
    bool botWon = true;
    int longest = 0;
    for (int seed = 1; seed <= fit.seeds && botWon; ++seed) {
      BotLevelOptions o;
      o.seed = static_cast<std::uint64_t>(seed);
      const BotLevelResult r = PlayLevelOnScreen(level, o);
      if (seed == 1) m.result = r;
      botWon = r.result == "won";
      longest = std::max(longest, r.longestRound);
    }
    if (!botWon) {
      scale *= 0.85;
      continue;
    }
    if (longest > kFitLongestRound) continue;  // laid out anew at the same scale
    if (level > 3 && m.result.rounds <= 1) {
      scale *= 1.2;
      continue;
    }
    const double miss = std::fabs(rate - target);
    if (!best || miss < bestMiss) {
      best = m;
      bestMiss = miss;
    }
    if (miss <= 0.1 + 1e-9 || level <= 20) break;
  }
  if (best) {
    best->attempts = m.attempts;
    scale = best->scale;
    return *best;
  }
  m.result.result = "unfit";
  return m;
}

std::string Encode(int level, const Made& m) {
  std::string s = std::to_string(level) + " " + std::to_string(m.draft.balls) + " " +
                  std::to_string(m.attempts) + " " +
                  (m.result.result.empty() ? "-" : m.result.result) + " " +
                  std::to_string(m.result.rounds);
  for (const std::vector<std::uint8_t>* list : {&m.draft.unit.LvNum, &m.draft.unit.LvType}) {
    s += " " + std::to_string(list->size());
    for (std::uint8_t v : *list) s += " " + std::to_string(v);
  }
  return s;
}

bool Decode(const std::string& line, int& level, Made& m) {
  std::istringstream in(line);
  if (!(in >> level >> m.draft.balls >> m.attempts >> m.result.result >> m.result.rounds)) {
    return false;
  }
  for (std::vector<std::uint8_t>* list : {&m.draft.unit.LvNum, &m.draft.unit.LvType}) {
    std::size_t n = 0;
    if (!(in >> n) || n > kMaxLevelTiles) return false;
    list->assign(n, 0);
    for (std::uint8_t& v : *list) {
      int x = 0;
      if (!(in >> x) || x < 0 || x > 255) return false;
      v = static_cast<std::uint8_t>(x);
    }
  }
  return true;
}

int Usage(const std::string& why) {
  std::fprintf(stderr, "level_gen: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string curvePath = std::string(NINEFOLD_ASSET_DIR) + "/levels/curve.json";
  std::string levelsOut = std::string(NINEFOLD_ASSET_DIR) + "/levels/lvdata.json";
  std::string ballsOut = std::string(NINEFOLD_ASSET_DIR) + "/levels/ball.json";
  int count = 0;
  int jobs = 1;
  bool check = true;
  std::optional<PlayerFit> fit;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--no-check") {
      check = false;
    } else if (a == "--curve" && hasValue) {
      curvePath = argv[++i];
    } else if (a == "--levels-out" && hasValue) {
      levelsOut = argv[++i];
    } else if (a == "--balls-out" && hasValue) {
      ballsOut = argv[++i];
    } else if (a == "--player" && hasValue) {
      std::string why;
      const std::optional<PlayerOptions> p = ParsePlayer(argv[++i], why);
      if (!p) return Usage(why);
      if (!fit) fit.emplace();
      fit->player = *p;
    } else if (a == "--seeds" && hasValue) {
      const int v = std::atoi(argv[++i]);
      if (v < 1 || v > 100) return Usage("bad value for " + a);
      if (!fit) fit.emplace();
      fit->seeds = v;
    } else if ((a == "--count" || a == "--jobs") && hasValue) {
      const int v = std::atoi(argv[++i]);
      if (v < 1 || v > 100000) return Usage("bad value for " + a);
      (a == "--count" ? count : jobs) = v;
    } else {
      return Usage("unknown flag or missing value: " + a);
    }
  }
  const std::optional<std::string> text = engine::ReadFile(curvePath);
  if (!text) return Usage("cannot read " + curvePath);
  std::string error;
  auto curve = ParseCurve(*text, error);
  if (!curve) return Usage(curvePath + ": " + error);
  if (count == 0) count = curve->levels;

  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData profile(0.0);
  profile._Start();
  LvData data("", "");
  MyData::SUM_LV = count;

  // Levels k, k + jobs, k + 2 jobs, ... are made by process k; each writes one line a level.
  const std::string partBase = levelsOut + ".part";
  std::vector<pid_t> children;
  for (int k = 0; k < jobs; ++k) {
    const pid_t pid = jobs > 1 ? fork() : 0;
    if (pid < 0) return Usage("cannot start a process");
    if (pid > 0) {
      children.push_back(pid);
      continue;
    }
    std::ofstream part(partBase + std::to_string(k), std::ios::trunc);
    if (fit) {
      // Fitting carries the scale from level to level: each process makes a run of levels.
      const int first = 1 + k * count / jobs;
      const int last = (k + 1) * count / jobs;
      double scale = 1.0;
      for (int level = first; level <= last; ++level) {
        part << Encode(level, MakeForPlayer(*curve, level, 0, *fit, scale, data)) << "\n"
             << std::flush;
      }
    }
    for (int level = 1 + k; !fit && level <= count; level += jobs) {
      part << Encode(level, MakeChecked(*curve, level, 0, check, data)) << "\n" << std::flush;
    }
    if (jobs > 1) std::_Exit(part ? 0 : 1);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Usage("a process failed");
  }

  std::map<int, Made> made;
  for (int k = 0; k < jobs; ++k) {
    std::ifstream part(partBase + std::to_string(k));
    std::string line;
    while (std::getline(part, line)) {
      int level = 0;
      Made m;
      if (!Decode(line, level, m)) return Usage("unreadable part line: " + line);
      made[level] = m;
    }
    std::remove((partBase + std::to_string(k)).c_str());
  }
  if (static_cast<int>(made.size()) != count) return Usage("levels are missing");

  // No two levels alike: a repeat is made again with another layout.
  std::set<std::string> seen;
  int repeats = 0;
  for (auto& [level, m] : made) {
    for (int salt = 100; !seen.insert(WriteLevelFile({m.draft.unit})).second; salt += 100) {
      ++repeats;
      double scale = m.scale;
      m = fit ? MakeForPlayer(*curve, level, salt, *fit, scale, data)
              : MakeChecked(*curve, level, salt, check, data);
    }
  }

  std::vector<LvUnit> units;
  std::vector<std::uint8_t> balls;
  int failed = 0;
  int retried = 0;
  for (const auto& [level, m] : made) {
    units.push_back(m.draft.unit);
    balls.push_back(static_cast<std::uint8_t>(m.draft.balls));
    if (fit ? m.result.result == "unfit" : check && !Acceptable(*curve, level, m.result)) {
      ++failed;
      std::printf("level %d: no version passed (last: %s in %d rounds)\n", level,
                  m.result.result.c_str(), m.result.rounds);
    }
    if (m.attempts > 1) ++retried;
  }
  std::ofstream lv(levelsOut, std::ios::binary | std::ios::trunc);
  lv << WriteLevelFile(units);
  std::ofstream bl(ballsOut, std::ios::binary | std::ios::trunc);
  bl << WriteBallFile(balls);
  if (!lv || !bl) return Usage("cannot write the output files");
  std::printf("%d levels written (%d made again after a check, %d repeats replaced, %d failed)\n",
              count, retried, repeats, failed);
  return 0;
}
