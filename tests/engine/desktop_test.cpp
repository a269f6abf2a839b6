// Starting a desktop program: the arguments reach it as they are, never through a shell, and
// a program that does not exist is a failure, not a crash.
#include "engine/desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/test_util.h"

TEST(Desktop, AProgramGetsItsArgumentsAsTheyAreWithoutAShell) {
  testsupport::TempDir dir;
  // Through a shell this would be two commands and a substitution, making "a" instead.
  const std::string name = dir.File("a; b $(echo c) 'd'");
  ASSERT_TRUE(engine::desktop::Spawn({"touch", name}));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(name) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a")));

  testsupport::LogCapture log;
  EXPECT_FALSE(engine::desktop::Spawn({"ninefold-no-such-program"}));
  EXPECT_FALSE(engine::desktop::Spawn({}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}
