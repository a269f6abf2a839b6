/*
 * Feeds argument lists to ParseFlags and checks what comes back: for good lines the options, for
 * bad ones a one-line error naming the culprit. Each good case carries a full AppOptions built
 * from the defaults, so a flag that disturbs one of the other compared fields fails as well. The
 * last two tests check the tick limit derived from parsed options and the words in the usage text.
 * The tests share no state and can run in any order.
 */
#include "app/flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The arguments hold no program name: parsing starts at the first element, where a bare word such
// as "headless" is refused.
struct GoodCase {
  std::vector<std::string> args;
  AppOptions expected;
};

// Starts from the default options and lets `set` change some, so a case states only its
// differences. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
AppOptions With(void (*set)(AppOptions&)) {
  AppOptions o;
  set(o);
  return o;
}

TEST(Flags, GoodCommandLines) {
  // Values come both as a separate argument and after "=". The edges matter here: 0 is a real tick
  // count, distinct from no limit given, and the seed takes the whole unsigned 64-bit range, up to
  // 18446744073709551615.
  const std::vector<GoodCase> cases = {
      {{}, {}},
      {{"--help"}, With([](AppOptions& o) { o.help = true; })},
      {{"--headless"}, With([](AppOptions& o) { o.headless = true; })},
      {{"--max-ticks", "0"}, With([](AppOptions& o) { o.maxTicks = 0; })},
      {{"--max-ticks=120"}, With([](AppOptions& o) { o.maxTicks = 120; })},
      {{"--seed", "18446744073709551615"}, With([](AppOptions& o) { o.seed = UINT64_MAX; })},
      {{"--headless", "--max-ticks", "30", "--screenshot", "out.png", "--data-dir", "/tmp/d",
        "--config", "c.json", "--seed", "7"},
       With([](AppOptions& o) {
         o.headless = true;
         o.maxTicks = 30;
         o.screenshot = "out.png";
         o.dataDir = "/tmp/d";
         o.configFile = "c.json";
         o.seed = 7;
       })},
      {{"--now", "1798156800"}, With([](AppOptions& o) { o.now = 1798156800; })},
      // A later flag wins.
      {{"--seed", "1", "--seed", "2"}, With([](AppOptions& o) { o.seed = 2; })},
      // Language names in any case come out as the game spells them.
      {{"--language", "arabic"}, With([](AppOptions& o) { o.language = "Arabic"; })},
      {{"--language=CHINESESIMPLIFIED"},
       With([](AppOptions& o) { o.language = "ChineseSimplified"; })},
      {{"--no-ads"}, With([](AppOptions& o) { o.noAds = true; })},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    FlagResult r = ParseFlags(c.args);
    // A fatal failure leaves the whole test, so later cases do not run; the trace above tells
    // which arguments were being parsed.
    ASSERT_TRUE(r.ok()) << r.error;
    // Fields are compared one by one, so a failure names the field. A new option is checked only
    // once it has its own line here.
    EXPECT_EQ(r.options.help, c.expected.help);
    EXPECT_EQ(r.options.headless, c.expected.headless);
    EXPECT_EQ(r.options.maxTicks, c.expected.maxTicks);
    EXPECT_EQ(r.options.screenshot, c.expected.screenshot);
    EXPECT_EQ(r.options.dataDir, c.expected.dataDir);
    EXPECT_EQ(r.options.configFile, c.expected.configFile);
    EXPECT_EQ(r.options.seed, c.expected.seed);
    EXPECT_EQ(r.options.now, c.expected.now);
    EXPECT_EQ(r.options.language, c.expected.language);
    EXPECT_EQ(r.options.noAds, c.expected.noAds);
  }
}

TEST(Flags, BadCommandLinesGiveOneLineNamingTheProblem) {
  // The second string must appear in the error: the rejected value where there is one, otherwise
  // the flag. Numbers must be digits to the end, so "12x" is not read as 12. 9223372036854775807
  // fits a signed 64-bit integer, yet --now refuses it by its own range, whose last good value is
  // one below 253402300800.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "--bogus"},
      {{"headless"}, "headless"},
      {{"--max-ticks"}, "--max-ticks"},
      {{"--max-ticks", "-1"}, "-1"},
      {{"--max-ticks", "ten"}, "ten"},
      {{"--max-ticks", "12x"}, "12x"},
      {{"--max-ticks", "+5"}, "+5"},
      {{"--max-ticks", "99999999999999999999"}, "99999999999999999999"},
      {{"--seed", "-3"}, "-3"},
      {{"--seed", "0x10"}, "0x10"},
      {{"--now", "-5"}, "-5"},
      {{"--now", "9223372036854775807"}, "from 0 to 253402300799"},
      {{"--now", "253402300800"}, "from 0 to 253402300799"},
      {{"--screenshot"}, "--screenshot"},
      {{"--screenshot="}, "--screenshot"},
      {{"--data-dir"}, "--data-dir"},
      {{"--config"}, "--config"},
      {{"--headless=yes"}, "--headless"},
      {{"--headless", "--max-ticks", "5", "--nope"}, "--nope"},
      {{"--language", "Deutsch"}, "Deutsch"},
      {{"--language"}, "--language"},
  };
  for (const auto& [args, mention] : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    FlagResult r = ParseFlags(args);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(mention), std::string::npos) << r.error;
    // Even a trailing newline fails this.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(Flags, TickLimitDefaultsOnlyHeadless) {
  // Without --max-ticks the limit depends on the mode: a default count when headless, none
  // otherwise. An explicit count holds without --headless too, as the 9 shows.
  EXPECT_EQ(ParseFlags({"--headless"}).options.TickLimit(), kDefaultHeadlessTicks);
  EXPECT_EQ(ParseFlags({}).options.TickLimit(), std::nullopt);
  EXPECT_EQ(ParseFlags({"--max-ticks", "9"}).options.TickLimit(), 9);
}

TEST(Flags, UsageNamesEveryFlag) {
  std::string usage = UsageText();
  for (const char* flag : {"--help",
                           "--headless",
                           "--max-ticks",
                           "--screenshot",
                           "--data-dir",
                           "--config",
                           "--seed",
                           "600",
                           "--no-ads",
                           "--language",
                           "English",
                           "ChineseSimplified",
                           "ChineseTraditional",
                           "Russian",
                           "French",
                           "Spanish",
                           "Japanese",
                           "Arabic",
                           "Korean",
                           "Portuguese"}) {
    // A case-sensitive substring search, so language names must be spelled exactly as listed,
    // though their order and layout are free.
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
