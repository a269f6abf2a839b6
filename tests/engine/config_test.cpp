/*
 * Checks how the settings file is read: values by key, defaults where a value is missing or has
 * the wrong type, and what reaches the log. Each test writes its file into a temporary folder,
 * loads it into its own Config and counts the captured log lines. A missing file counts as
 * success, while an unreadable one is a failure that also clears what was loaded before.
 */
#include "engine/config.h"

#include <gtest/gtest.h>

#include "tests/support/test_util.h"

using engine::Config;
using engine::LogLevel;
using testsupport::LogCapture;

TEST(Config, MissingFileGivesDefaultsSilently) {
  testsupport::TempDir dir;
  LogCapture log;
  Config config;
  EXPECT_TRUE(config.Load(dir.File("none.json")));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(config.ContentServer(), "");
  EXPECT_EQ(config.CrashLogEndpoint(), "");
  EXPECT_EQ(config.PlatformVersion(), 30);
  EXPECT_EQ(config.NotchHeight(), 0);
  EXPECT_EQ(config.GetString("admob_banner", "none"), "none");
}

TEST(Config, ReadsValuesAndNeverLogsThem) {
  testsupport::TempDir dir;
  const std::string path = dir.File("config.json");
  testsupport::WriteBytes(path, R"({"content_server":"https://secret.example","notch_height":80,
    "platform_version":"23","support_mail":7,"admob_banner":"ca-app-pub-SECRET","debug":true})");
  LogCapture log;
  Config config;
  EXPECT_TRUE(config.Load(path));
  EXPECT_EQ(config.ContentServer(), "https://secret.example");
  EXPECT_EQ(config.NotchHeight(), 80);
  EXPECT_EQ(config.GetString("admob_banner"), "ca-app-pub-SECRET");
  EXPECT_TRUE(config.GetBool("debug"));
  // Asking for a text value as a number gives the caller's fallback and logs nothing; the two
  // warnings counted below belong to platform_version and support_mail.
  EXPECT_EQ(config.GetInt("admob_banner", -1), -1);
  // Known keys of the wrong type: their defaults, one warning each, naming only the key.
  EXPECT_EQ(config.PlatformVersion(), 30);
  EXPECT_EQ(config.SupportMail(), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("23"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  }
}

TEST(Config, BrokenFileIsOneErrorAndDefaults) {
  testsupport::TempDir dir;
  const std::string path = dir.File("config.json");
  // Three ways to be broken: cut off inside a string, valid JSON whose top level is not an object,
  // and an empty file, which unlike a missing one is an error.
  for (const char* text : {"{\"content_server\": \"https://x", "[1,2]", ""}) {
    SCOPED_TRACE(text);
    testsupport::WriteBytes(path, text);
    LogCapture log;
    Config config;
    config.LoadText(R"({"notch_height":10})", "earlier");
    EXPECT_FALSE(config.Load(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(config.NotchHeight(), 0);  // nothing of the earlier load survives
    EXPECT_EQ(config.ContentServer(), "");
  }
}
