// Test entry point of the game's suites: each test runs in a fresh game context, as a new run
// of the game would (its own clock, random stream, delayed calls, settings store, language,
// and no screen or profile left by the test before).
#include <gtest/gtest.h>

#include <memory>

#include "app/game_context.h"
#include "app/wiring.h"
#include "tests/support/test_env.h"

namespace {

class FreshContext : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    context_ = std::make_unique<GameContext>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }

  std::unique_ptr<GameContext> context_;
};

}  // namespace

int main(int argc, char** argv) {
  PrepareTestEnvironment();
  // The subsystems reach each other as in the program.
  WireGame();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
  return RUN_ALL_TESTS();
}
