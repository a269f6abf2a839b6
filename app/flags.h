#pragma once
// The command line of `ninefold`: a table of flags, each with the kind of value it takes.
// A new flag is one more row in the table of flags.cpp and one more field here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Headless runs without --max-ticks stop after this many ticks (about ten seconds of game time).
inline constexpr std::int64_t kDefaultHeadlessTicks = 600;

struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<std::int64_t> maxTicks;  // stop after this many logic ticks (>= 0)
  std::string screenshot;                // PNG of the last frame, written when the run ends
  std::string dataDir;                   // empty: the default data folder
  std::string configFile;                // empty: the default configuration file
  std::optional<std::uint64_t> seed;     // fixes every random draw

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
