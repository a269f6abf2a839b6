#pragma once
// The command line of `ninefold`: a table of flags, each with the kind of value it takes.
// A new flag is one more row in the table of flags.cpp and one more field here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Headless runs without --max-ticks stop after this many ticks (about ten seconds of game time).
inline constexpr std::int64_t kDefaultHeadlessTicks = 600;
// Headless games played by the bot or a replay stop by themselves at the game's end; this
// bounds one that never ends (about 4.4 hours of game time).
inline constexpr std::int64_t kDefaultPlayTicks = 1000000;

struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<std::int64_t> maxTicks;  // stop after this many logic ticks (>= 0)
  std::string screenshot;                // PNG of the last frame, written when the run ends
  std::string dataDir;                   // empty: the default data folder
  std::string configFile;                // empty: the default configuration file
  std::optional<std::uint64_t> seed;     // fixes every random draw
  std::optional<std::int64_t> now;       // --now: the device clock starts at these Unix seconds
  std::string window;                    // --window NAME: draw only that window of the package
  // One game from the command line (see session/play_session.h).
  std::optional<std::int64_t> level;   // --level N: level mode on level N (>= 1)
  bool endless = false;                // --endless
  bool autoplay = false;               // --autoplay: the bot aims every round
  std::optional<std::int64_t> rounds;  // --rounds N: stop after N rounds
  std::string recordFile;              // --record FILE: write the aims of the game
  std::string replayFile;              // --replay FILE: aim from a recorded game
  bool noAds = false;                  // --no-ads: play without adverts
  std::string language;                // --language NAME: a language name as the game spells it
  bool trace = false;                  // --trace: a JSON line at each wait for an aim and launch
  std::string player;                  // --player NAME[:OPTIONS]: a player model, or "stdin"

  // A game is played from the command line (and its result line is written).
  bool Plays() const {
    return level || endless || autoplay || rounds || !recordFile.empty() || !replayFile.empty() ||
           !player.empty();
  }

  // Ticks to run: --max-ticks, else kDefaultHeadlessTicks headless and unlimited in a window.
  std::optional<std::int64_t> TickLimit() const;
};

struct FlagResult {
  AppOptions options;
  std::string error;  // one line, empty when the command line was good
  bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Accepts "--flag value" and "--flag=value".
FlagResult ParseFlags(const std::vector<std::string>& args);
FlagResult ParseFlags(int argc, const char* const* argv);

// The text printed for --help.
std::string UsageText();
