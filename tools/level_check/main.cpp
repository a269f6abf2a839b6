// level_check: plays every level of a level set headless and reports how hard it is, per level,
// per band of levels and in a summary: the exact bot's result at several seeds, and the player
// model's (a person who aims with an error and never simulates) first-try win rate, its win
// rate with tools and continues, its stars, rounds and the longest round. Reads any level file
// (the shipped set or a downloaded one) and can draw the difficulty curve as a PNG.
//
//   level_check [--levels FILE] [--balls FILE] [--from N] [--to N] [--every K]
//               [--seeds N] [--jobs N] [--player NAME[:OPTIONS]] [--no-player] [--band N]
//               [--png FILE] [--expect FILE] [--write-expect FILE] [--quiet]
//
// The levels are played on the game screen itself, aims sent as touches, as the command line's
// autoplay plays them. --seeds plays each level at seeds 1..N (default 5); --jobs plays levels
// in that many processes at once. The player model's first try uses no tools and no continue;
// its game with help starts with the coins a player has earned by then (100 at the start and 3
// for each level before) and takes tools and continues as it can pay for them.
// --write-expect records the bot's outcomes at seed 1 in an expectations file; --expect compares
// against one and exits 1 when any outcome differs. Exit 2 for bad flags or unreadable files.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim_run.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"
#include "session/lv_unit.h"
#include "session/player_run.h"
#include "tools/level_check/curve_png.h"
#include "ui/continue_wnd.h"

namespace {

struct Args {
  std::string levels = std::string(NINEFOLD_ASSET_DIR) + "/levels/lvdata.json";
  std::string balls = std::string(NINEFOLD_ASSET_DIR) + "/levels/ball.json";
  int from = 1;
  int to = 0;  // 0: the last level of the set
  int every = 1;
  int seeds = 5;
  int jobs = 1;
  int band = 50;
  bool player = true;
  PlayerOptions playerOptions;
  std::string png;
  std::string expect;
  std::string writeExpect;
  bool quiet = false;
};

// One game's outcome, as the report needs it.
struct Game {
  char result = 's';  // w(on), l(ost), s(topped)
  int stars = 0;
  int rounds = 0;
  int longest = 0;
  int score = 0;
  int tools = 0;
  int continues = 0;
};

// Every game of one level: the bot, the player's first try and its try with help, per seed.
struct LevelReport {
  int level = 0;
  std::string record;  // the bot's outcome line at seed 1
  std::vector<Game> bot, first, helped;
};

Game FromBot(const BotLevelResult& r) {
  Game g;
  g.result = r.result == "won" ? 'w' : r.result == "lost" ? 'l' : 's';
  g.stars = r.stars;
  g.rounds = r.rounds;
  g.longest = r.longestRound;
  g.score = r.score;
  return g;
}

Game FromPlayer(const PlayerLevelResult& r) {
  Game g = FromBot(r.game);
  g.tools = r.tools;
  g.continues = r.continues;
  return g;
}

// Coins a player has earned when reaching `level`: the 100 of a new profile and up to three
// stars' coins for each level won before.
int CoinsAt(int level) {
  return 100 + 3 * (level - 1);
}

LevelReport PlayLevel(const Args& args, int level) {
  LevelReport rep;
  rep.level = level;
  for (int seed = 1; seed <= args.seeds; ++seed) {
    BotLevelOptions bot;
    bot.seed = static_cast<std::uint64_t>(seed);
    const BotLevelResult b = PlayLevelOnScreen(level, bot);
    if (seed == 1) rep.record = OutcomeLine(b);
    rep.bot.push_back(FromBot(b));
    if (!args.player) continue;
    PlayerLevelOptions p;
    p.player = args.playerOptions;
    p.seed = static_cast<std::uint64_t>(seed);
    p.player.tools = false;
    p.player.continues = false;
    rep.first.push_back(FromPlayer(PlayLevelAsPlayer(level, p)));
    p.player.tools = args.playerOptions.tools;
    p.player.continues = args.playerOptions.continues;
    p.coins = CoinsAt(level);
    rep.helped.push_back(FromPlayer(PlayLevelAsPlayer(level, p)));
  }
  return rep;
}

std::string Encode(const LevelReport& r) {
  std::ostringstream out;
  out << r.level << " " << r.bot.size() << " " << r.first.size();
  for (const std::vector<Game>* list : {&r.bot, &r.first, &r.helped}) {
    for (const Game& g : *list) {
      out << " " << g.result << " " << g.stars << " " << g.rounds << " " << g.longest << " "
          << g.score << " " << g.tools << " " << g.continues;
    }
  }
  out << " | " << r.record;
  return out.str();
}

bool Decode(const std::string& line, LevelReport& r) {
  std::istringstream in(line);
  std::size_t nBot = 0, nPlayer = 0;
  if (!(in >> r.level >> nBot >> nPlayer) || nBot > 1000 || nPlayer > 1000) return false;
  auto read = [&in](std::vector<Game>& list, std::size_t n) {
    list.resize(n);
    for (Game& g : list) {
      if (!(in >> g.result >> g.stars >> g.rounds >> g.longest >> g.score >> g.tools >>
            g.continues)) {
        return false;
      }
    }
    return true;
  };
  if (!read(r.bot, nBot) || !read(r.first, nPlayer) || !read(r.helped, nPlayer)) return false;
  std::string bar;
  if (!(in >> bar) || bar != "|") return false;
  std::getline(in, r.record);
  if (!r.record.empty() && r.record[0] == ' ') r.record.erase(0, 1);
  return true;
}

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

int Usage(const std::string& why) {
  std::fprintf(stderr, "level_check: %s\n", why.c_str());
  return 2;
}

int Wins(const std::vector<Game>& games) {
  return static_cast<int>(
      std::count_if(games.begin(), games.end(), [](const Game& g) { return g.result == 'w'; }));
}

double Share(int part, int whole) {
  return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

// Sums over a run of levels.
struct Tally {
  int levels = 0;
  int botGames = 0, botWins = 0, botAllSeeds = 0;
  int games = 0, firstWins = 0, helpedWins = 0;
  int stars[4] = {};  // of the player's first-try and helped wins
  int longest = 0, longestLevel = 0;
  int over5000 = 0;  // bot rounds over 5,000 ticks
  int tools = 0, continues = 0;
  long long rounds = 0;

  void Add(const LevelReport& r) {
    ++levels;
    botGames += static_cast<int>(r.bot.size());
    botWins += Wins(r.bot);
    if (Wins(r.bot) == static_cast<int>(r.bot.size())) ++botAllSeeds;
    games += static_cast<int>(r.first.size());
    firstWins += Wins(r.first);
    helpedWins += Wins(r.helped);
    for (const std::vector<Game>* list : {&r.bot, &r.first, &r.helped}) {
      for (const Game& g : *list) {
        if (g.longest > longest) {
          longest = g.longest;
          longestLevel = r.level;
        }
      }
    }
    for (const Game& g : r.bot) {
      if (g.longest > 5000) ++over5000;
    }
    for (const std::vector<Game>* list : {&r.first, &r.helped}) {
      for (const Game& g : *list) {
        if (g.result == 'w') ++stars[std::clamp(g.stars, 0, 3)];
      }
    }
    for (const Game& g : r.helped) {
      tools += g.tools;
      continues += g.continues;
    }
    for (const Game& g : r.first) rounds += g.rounds;
  }
  int PlayerWins() const { return stars[1] + stars[2] + stars[3]; }
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--quiet") {
      args.quiet = true;
    } else if (a == "--no-player") {
      args.player = false;
    } else if (a == "--levels" && hasValue) {
      args.levels = argv[++i];
    } else if (a == "--balls" && hasValue) {
      args.balls = argv[++i];
    } else if (a == "--png" && hasValue) {
      args.png = argv[++i];
    } else if (a == "--expect" && hasValue) {
      args.expect = argv[++i];
    } else if (a == "--write-expect" && hasValue) {
      args.writeExpect = argv[++i];
    } else if (a == "--player" && hasValue) {
      std::string error;
      const std::optional<PlayerOptions> p = ParsePlayer(argv[++i], error);
      if (!p) return Usage(error);
      args.playerOptions = *p;
    } else if ((a == "--from" || a == "--to" || a == "--every" || a == "--seeds" || a == "--jobs" ||
                a == "--band") &&
               hasValue) {
      int v = 0;
      if (!ParseInt(argv[++i], v)) return Usage("bad value for " + a);
      (a == "--from"    ? args.from
       : a == "--to"    ? args.to
       : a == "--every" ? args.every
       : a == "--seeds" ? args.seeds
       : a == "--jobs"  ? args.jobs
                        : args.band) = v;
    } else {
      return Usage("unknown flag or missing value: " + a);
    }
  }
  if (args.every < 1 || args.from < 1) return Usage("--from and --every must be at least 1");
  if (args.seeds < 1 || args.jobs < 1 || args.band < 1) {
    return Usage("--seeds, --jobs and --band must be at least 1");
  }

  const std::optional<std::string> levelText = engine::ReadFile(args.levels);
  if (!levelText) return Usage("cannot read " + args.levels);
  auto levels = ParseLevelFile(*levelText);
  if (!levels) return Usage("not a level file: " + args.levels);
  std::vector<std::uint8_t> balls;
  if (const std::optional<std::string> ballText = engine::ReadFile(args.balls)) {
    if (auto parsed = ParseBallFile(*ballText)) balls = *parsed;
  } else {
    std::fprintf(stderr, "level_check: no ball counts (%s): every level starts with 66\n",
                 args.balls.c_str());
  }

  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  MyData profile(0.0);
  profile._Start();
  LvData data("", "");
  data.LvDatas = *levels;
  data.ballNum = balls;
  const int count = static_cast<int>(data.LvDatas.size());
  MyData::SUM_LV = count;
  const int last = args.to > 0 ? std::min(args.to, count) : count;
  // A lost game goes on as the continue window's continue does.
  GameWnd::links.continueGame = [](GameWnd& wnd) { ContinueWnd::Clear3Line(wnd); };

  std::map<int, std::string> expected;
  if (!args.expect.empty()) {
    const std::optional<std::string> text = engine::ReadFile(args.expect);
    if (!text) return Usage("cannot read " + args.expect);
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      expected[std::atoi(line.c_str())] = line;
    }
  }

  // Identical levels, by their text in the level-file format.
  std::map<std::string, int> seen;
  int duplicates = 0;
  for (int l = 1; l <= count; ++l) {
    const std::string key = WriteLevelFile({data.LvDatas[static_cast<std::size_t>(l - 1)]});
    auto [it, fresh] = seen.emplace(key, l);
    if (!fresh) {
      ++duplicates;
      std::printf("level %d repeats level %d\n", l, it->second);
    }
  }

  std::vector<int> todo;
  for (int l = args.from; l <= last; l += args.every) todo.push_back(l);
  const auto start = std::chrono::steady_clock::now();
  // Process k plays the k-th, (k + jobs)-th, ... level of the list and writes a line for each.
  std::map<int, LevelReport> reports;
  if (args.jobs == 1) {
    for (int l : todo) reports[l] = PlayLevel(args, l);
  } else {
    const std::string partBase = "/tmp/level_check." + std::to_string(getpid()) + ".part";
    std::vector<pid_t> children;
    for (int k = 0; k < args.jobs; ++k) {
      const pid_t pid = fork();
      if (pid < 0) return Usage("cannot start a process");
      if (pid > 0) {
        children.push_back(pid);
        continue;
      }
      std::ofstream part(partBase + std::to_string(k), std::ios::trunc);
      for (std::size_t i = static_cast<std::size_t>(k); i < todo.size();
           i += static_cast<std::size_t>(args.jobs)) {
        part << Encode(PlayLevel(args, todo[i])) << "\n" << std::flush;
      }
      std::_Exit(part ? 0 : 1);
    }
    bool failed = false;
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    for (int k = 0; k < args.jobs; ++k) {
      std::ifstream part(partBase + std::to_string(k));
      std::string line;
      while (std::getline(part, line)) {
        LevelReport r;
        if (!Decode(line, r)) {
          failed = true;
          break;
        }
        reports[r.level] = r;
      }
      std::remove((partBase + std::to_string(k)).c_str());
    }
    if (failed || reports.size() != todo.size()) return Usage("a process failed");
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  Tally all, band;
  std::vector<CurveBand> curve;
  std::vector<CurveLevel> levelDots;
  int bandStart = 0;
  int mismatches = 0;
  int under15 = 0;
  Tally first20;
  std::string record = "# level result stars score rounds\n";
  auto closeBand = [&](int to) {
    if (band.levels == 0) return;
    std::printf(
        "levels %4d-%4d: player first try %5.1f %%, with help %5.1f %%, bot %5.1f %% of games; "
        "player's wins 1 star %4.1f %%, 3 stars %4.1f %%; longest round %d ticks\n",
        bandStart, to, 100 * Share(band.firstWins, band.games),
        100 * Share(band.helpedWins, band.games), 100 * Share(band.botWins, band.botGames),
        100 * Share(band.stars[1], band.PlayerWins()),
        100 * Share(band.stars[3], band.PlayerWins()), band.longest);
    curve.push_back({bandStart, to, Share(band.firstWins, band.games),
                     Share(band.helpedWins, band.games), Share(band.botWins, band.botGames)});
    band = Tally{};
  };
  for (const auto& [l, r] : reports) {
    if (band.levels == 0) bandStart = l;
    if ((l - 1) / args.band != (bandStart - 1) / args.band) {
      closeBand(l - 1);
      bandStart = l;
    }
    band.Add(r);
    all.Add(r);
    if (l <= 20) first20.Add(r);
    const int n = static_cast<int>(r.first.size());
    if (args.player && Share(Wins(r.first), n) < 0.15) ++under15;
    levelDots.push_back({l, Share(Wins(r.first), n)});
    record += r.record + "\n";
    if (!args.quiet) {
      int longest = 0, rounds = 0;
      for (const Game& g : r.bot) longest = std::max(longest, g.longest);
      for (const Game& g : r.first) rounds += g.rounds;
      int stars[4] = {};
      for (const Game& g : r.first) {
        if (g.result == 'w') ++stars[std::clamp(g.stars, 0, 3)];
      }
      std::printf(
          "level %4d: bot won %d/%zu (stars %d, rounds %d at seed 1), longest round %5d ticks", l,
          Wins(r.bot), r.bot.size(), r.bot.front().stars, r.bot.front().rounds, longest);
      if (args.player) {
        int tools = 0, continues = 0;
        for (const Game& g : r.helped) {
          tools += g.tools;
          continues += g.continues;
        }
        std::printf(
            "; player first try %d/%d (stars 1:%d 2:%d 3:%d, %.1f rounds), with help %d/%d "
            "(%d tools, %d continues)",
            Wins(r.first), n, stars[1], stars[2], stars[3], n > 0 ? double(rounds) / n : 0.0,
            Wins(r.helped), n, tools, continues);
      }
      std::printf("\n");
    }
    if (!args.expect.empty()) {
      auto it = expected.find(l);
      const std::string want = it == expected.end() ? "(none)" : it->second;
      if (want != r.record) {
        ++mismatches;
        std::printf("level %d differs: expected \"%s\", got \"%s\"\n", l, want.c_str(),
                    r.record.c_str());
      }
    }
  }
  closeBand(reports.empty() ? 0 : reports.rbegin()->first);

  std::printf(
      "\n%d levels played at %d seeds: the bot won %d of %d games (%.1f %%); %d levels "
      "at every seed\n",
      all.levels, args.seeds, all.botWins, all.botGames, 100 * Share(all.botWins, all.botGames),
      all.botAllSeeds);
  if (args.player) {
    std::printf(
        "player model %s (%.2f degrees of aim error): first try %.1f %%, with tools and "
        "continues %.1f %% (%d tools, %d continues); levels 1-20 first try %.1f %%; levels "
        "under 15 %% first try: %d\n",
        args.playerOptions.name.c_str(), args.playerOptions.aimError,
        100 * Share(all.firstWins, all.games), 100 * Share(all.helpedWins, all.games), all.tools,
        all.continues, 100 * Share(first20.firstWins, first20.games), under15);
    std::printf("stars of the player's wins: 1 star %.1f %%, 2 stars %.1f %%, 3 stars %.1f %%\n",
                100 * Share(all.stars[1], all.PlayerWins()),
                100 * Share(all.stars[2], all.PlayerWins()),
                100 * Share(all.stars[3], all.PlayerWins()));
  }
  std::printf("identical levels: %d\n", duplicates);
  std::printf(
      "longest round: %d ticks (%.1f s of game time), level %d; bot rounds over 5000 ticks: %d\n",
      all.longest, all.longest * 0.016, all.longestLevel, all.over5000);
  std::printf("time %.2f s with %d processes\n", seconds, args.jobs);
  if (!args.png.empty()) {
    const std::string title = "Ninefold levels " + std::to_string(args.from) + "-" +
                              std::to_string(last) + ": player model " + args.playerOptions.name +
                              ", " + std::to_string(args.seeds) + " seeds, bands of " +
                              std::to_string(args.band);
    if (!DrawCurvePng(args.png, curve, levelDots, title)) {
      return Usage("cannot write " + args.png);
    }
  }
  if (!args.writeExpect.empty()) {
    std::ofstream out(args.writeExpect, std::ios::binary | std::ios::trunc);
    out << record;
    if (!out) return Usage("cannot write " + args.writeExpect);
  }
  if (!args.expect.empty()) {
    std::printf("%d outcomes differ from %s\n", mismatches, args.expect.c_str());
    return mismatches == 0 ? 0 : 1;
  }
  return 0;
}
