// Test entry point of the game's suites: each test also starts from a fresh game state.
#include <gtest/gtest.h>

#include "app/wiring.h"
#include "platform/language_setting.h"
#include "tests/support/test_env.h"

namespace {

// Each test resolves the language afresh from its own store, as a new run of the game would.
class FreshLanguage : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { LanguageSetting::Forget(); }
};

}  // namespace

int main(int argc, char** argv) {
  PrepareTestEnvironment();
  // The subsystems reach each other as in the program.
  WireGame();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLanguage);
  return RUN_ALL_TESTS();
}
