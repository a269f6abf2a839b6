/*
 * Turns the command line into AppOptions through one table that also produces the help text.
 * ParseFlags finds each argument's row, checks the value according to the row's kind and lets the
 * row store it; checks across several flags follow once all arguments are read. Failures come back
 * as text in the result's error, next to whatever options were stored before. TickLimit later
 * derives the run's length from the parsed options.
 */
#include "app/flags.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "platform/language_setting.h"
#include "session/player_model.h"
#include "session/stdin_player.h"

namespace {

// Decides how a value is checked: None refuses one, Count is limited by its row's max, Seed may
// use all 64 bits, and Text must not be empty.
enum class ValueKind { None, Count, Seed, Text };

// The largest value of a count that the game holds in an int (levels, rounds).
constexpr std::uint64_t kIntMax = 2147483647;
// Counts without a tighter limit end up in signed 64-bit fields, so this bound keeps the casts in
// the table lossless.
constexpr std::uint64_t kInt64Max = static_cast<std::uint64_t>(INT64_MAX);
// The last second of the year 9999: the device clock's sums and calendar stay in range.
constexpr std::uint64_t kNowMax = 253402300799;

// One flag: how it is recognised, checked, stored and described. A new flag needs only a new row,
// unless it conflicts with others, which ParseFlags checks at its end.
struct FlagRow {
  std::string_view name;
  ValueKind kind;
  std::string_view metavar;
  // Owns its text, since the help of --language is joined at run time and a view of that temporary
  // would dangle.
  std::string help;
  // Stores the parsed value; `count` is set for Count and Seed, `text` for Text.
  std::function<void(AppOptions&, std::uint64_t count, const std::string& text)> apply;
  std::uint64_t max = kInt64Max;  // largest value of a Count
};

// "English, ChineseSimplified, ..." for the help of --language.
const std::string& LanguageNames() {
  // Built once, on first use, and shared by the help text and the error for an unknown language.
  static const std::string names = [] {
    std::string all;
    for (std::string_view name : LanguageSetting::Lge) {
      if (!all.empty()) all += ", ";
      all += name;
    }
    return all;
  }();
  return names;
}

// The table is built on the first call and never changes, so the row pointers that Find returns
// stay valid for the whole run. The order of the rows is the order in the help.
const std::vector<FlagRow>& Flags() {
  static const std::vector<FlagRow> flags = {
      {"--help", ValueKind::None, "", "print this help and exit",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.help = true; }},
      {"--headless", ValueKind::None, "", "run without a window",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.headless = true; }},
      {"--max-ticks", ValueKind::Count, "N",
       "stop after N logic ticks of 16 ms (headless default: 600)",
       [](AppOptions& o, std::uint64_t n, const std::string&) {
         o.maxTicks = static_cast<std::int64_t>(n);
       }},
      {"--screenshot", ValueKind::Text, "FILE", "write the last frame as PNG when the run ends",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.screenshot = t; }},
      {"--data-dir", ValueKind::Text, "DIR",
       "data folder (default $XDG_DATA_HOME/ninefold or ~/.local/share/ninefold)",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.dataDir = t; }},
      {"--config", ValueKind::Text, "FILE",
       "configuration file (default $XDG_CONFIG_HOME/ninefold/config.json)",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.configFile = t; }},
      {"--seed", ValueKind::Seed, "S", "seed of the random generator (unsigned integer)",
       [](AppOptions& o, std::uint64_t n, const std::string&) { o.seed = n; }},
      {"--now", ValueKind::Count, "UNIX_SECONDS",
       "start the device clock at this time (seconds since 1970) and let it run on; daily "
       "tasks and other wall-clock rules read it",
       [](AppOptions& o, std::uint64_t n, const std::string&) {
         o.now = static_cast<std::int64_t>(n);
       },
       kNowMax},
      {"--window", ValueKind::Text, "NAME",
       "show only the window NAME of the interface package (with --screenshot: a picture of it); "
       "a preview never writes the store",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.window = t; }},
      {"--level", ValueKind::Count, "N",
       "play level N (from 1) and print its result line; a win the player plays is kept as on "
       "the level map (stars, coins, next level, tasks) before the line",
       [](AppOptions& o, std::uint64_t n, const std::string&) {
         // A level of 0 passes the row's range check and is refused only by the check after the
         // parsing loop.
         o.level = static_cast<std::int64_t>(n);
       },
       kIntMax},
      {"--endless", ValueKind::None, "", "play the endless mode and print its result line",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.endless = true; }},
      {"--autoplay", ValueKind::None, "",
       "let the bot aim every round; the bot's win keeps no stars, coins or next level",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.autoplay = true; }},
      {"--rounds", ValueKind::Count, "N", "stop the game after N rounds",
       [](AppOptions& o, std::uint64_t n, const std::string&) {
         o.rounds = static_cast<std::int64_t>(n);
       },
       kIntMax},
      {"--record", ValueKind::Text, "FILE",
       "write the game's inputs (aims, tools, window choices) to FILE",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.recordFile = t; }},
      {"--replay", ValueKind::Text, "FILE", "play a recorded game back from its inputs",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.replayFile = t; }},
      {"--player", ValueKind::Text, "NAME[:OPTIONS]",
       "a player aims every round through the same touches as a person: a model of a person "
       "(person, casual, lowest; options below), or stdin, a program that answers on standard "
       "input",
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.player = t; }},
      {"--trace", ValueKind::None, "",
       "with a game: print a JSON line each time it waits for an aim (the board, score, balls) "
       "and at each launch",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.trace = true; }},
      {"--no-ads", ValueKind::None, "",
       "play without adverts (headless runs never show any; the configuration's \"ads\": false "
       "does the same)",
       [](AppOptions& o, std::uint64_t, const std::string&) { o.noAds = true; }},
      {"--language", ValueKind::Text, "NAME",
       "start in the interface language NAME, in any case, without storing it: " + LanguageNames(),
       [](AppOptions& o, std::uint64_t, const std::string& t) { o.language = t; }},
  };
  return flags;
}

// Matches the whole name exactly, so abbreviations are unknown flags; null means no such row.
const FlagRow* Find(std::string_view name) {
  for (const FlagRow& f : Flags()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Decimal digits only: no sign, no spaces, no hexadecimal.
bool ParseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  // An empty text would pass the digit loop untouched, so it is refused first.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // Two limits apply. 18446744073709551616 does not fit 64 bits and fails with an error code,
  // while 2147483648 converts but is refused when max is 2147483647. Leading zeros are accepted:
  // 007 gives 7.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out <= max;
}

std::string Fail(std::string message) {
  return "ninefold: " + message + " (see --help)";
}

}  // namespace

// An explicit --max-ticks wins in every mode, even when it is 0, because the test asks whether a
// value is present. No value returned means no limit, which is the case for a window without that
// flag.
std::optional<std::int64_t> AppOptions::TickLimit() const {
  if (maxTicks) return maxTicks;
  // A game that aims by itself (bot or replay) runs to its end; anything else keeps the short
  // default, since no one aims.
  const bool aimsItself = autoplay || !replayFile.empty() || !player.empty();
  // For example, --headless --autoplay gets the long play limit, while --headless --level 3 alone
  // gets the short one.
  if (headless) return aimsItself ? kDefaultPlayTicks : kDefaultHeadlessTicks;
  return std::nullopt;
}

// Arguments are applied from left to right, so a repeated flag with a value keeps its last one.
// The options may be partly filled when an error is set; callers must look at the error first.
FlagResult ParseFlags(const std::vector<std::string>& args) {
  FlagResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Splits at the first equals sign only, so --config=a=b gives the value a=b. The value is
    // copied out before the name is cut short. Arguments that don't begin with two dashes are left
    // whole and fail the lookup.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const FlagRow* row = Find(name);
    if (row == nullptr) {
      result.error = Fail("unknown flag '" + name + "'");
      return result;
    }
    if (row->kind == ValueKind::None) {
      // Tests presence, not content, so --headless= is refused as well although its value is
      // empty.
      if (value) {
        result.error = Fail("flag " + name + " takes no value");
        return result;
      }
      row->apply(result.options, 0, {});
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        result.error = Fail("flag " + name + " needs a value " + std::string(row->metavar));
        return result;
      }
      // Takes the next argument whatever it looks like and skips it in the loop: --config --seed
      // reads a file named --seed.
      value = args[++i];
    }
    std::uint64_t number = 0;
    switch (row->kind) {
      case ValueKind::Count:
        if (!ParseUnsigned(*value, row->max, number)) {
          result.error = Fail("flag " + name + " needs an integer from 0 to " +
                              std::to_string(row->max) + ", not '" + *value + "'");
          return result;
        }
        break;
      case ValueKind::Seed:
        if (!ParseUnsigned(*value, UINT64_MAX, number)) {
          result.error = Fail("flag " + name + " needs an unsigned integer, not '" + *value + "'");
          return result;
        }
        break;
      case ValueKind::Text:
        // An empty string in the options stands for a flag that was not given, so an empty value
        // would be silently ignored later.
        if (value->empty()) {
          result.error = Fail("flag " + name + " needs a non-empty " + std::string(row->metavar));
          return result;
        }
        break;
      // Already handled before the switch; listed so that the switch covers the whole enum.
      case ValueKind::None:
        break;
    }
    // For a Text row the number is still 0 here, and the row uses only the text.
    row->apply(result.options, number, *value);
  }
  // These checks need the complete set of options, as conflicting flags may come in either order.
  // They mostly run on after a failure, so the last message stands: --level 0 --endless reports
  // the exclusion, not the level.
  const AppOptions& o = result.options;
  if (o.level && *o.level < 1) result.error = Fail("flag --level needs a level from 1");
  if (o.level && o.endless) result.error = Fail("flags --level and --endless exclude each other");
  if (!o.recordFile.empty() && !o.replayFile.empty()) {
    result.error = Fail("flags --record and --replay exclude each other");
  }
  if (!o.language.empty()) {
    // The given name is replaced by the one FindName returns, so later code sees a single
    // spelling. An unknown language ends the parsing here, before the remaining checks.
    std::string known = LanguageSetting::FindName(o.language);
    if (known.empty()) {
      result.error =
          Fail("flag --language needs one of " + LanguageNames() + ", not '" + o.language + "'");
      return result;
    }
    result.options.language = known;
  }
  if (o.autoplay && !o.replayFile.empty()) {
    result.error = Fail("flags --autoplay and --replay exclude each other");
  }
  if (!o.player.empty()) {
    std::string why;
    // The exclusion is tested first, so a player's options are not examined when the flag cannot
    // be used anyway. The word stdin is accepted without ParsePlayer, whose result serves here
    // only as a check; the text itself stays in the options.
    if (o.autoplay || !o.replayFile.empty()) {
      result.error = Fail("flag --player excludes --autoplay and --replay");
    } else if (o.player != "stdin" && !ParsePlayer(o.player, why)) {
      result.error = Fail("flag --player: " + why);
    }
  }
  return result;
}

FlagResult ParseFlags(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseFlags(args);
}

std::string UsageText() {
  std::string text =
      "Usage: ninefold [flags]\n"
      "Ninefold, a game of balls and bricks. With no flags it opens a window.\n\n";
  for (const FlagRow& f : Flags()) {
    std::string left = "  " + std::string(f.name);
    if (!f.metavar.empty()) left += " " + std::string(f.metavar);
    // Pads the left column to 22 characters and never cuts it. "  --seed S" has 10 and gains 12
    // spaces; the entry for --player has 25, so its help simply starts further right.
    if (left.size() < 22) left.resize(22, ' ');
    text += left + " " + std::string(f.help) + "\n";
  }
  text += "\nPlayers of --player:\n" + PlayerHelp() + StdinPlayerHelp();
  text += "\nExit status: 0 on success, 2 for a bad flag or value, 1 when the run fails.\n";
  return text;
}
