// Test entry point: every suite runs without a display or a sound device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/language_setting.h"

namespace {

// Each test resolves the language afresh from its own store, as a new run of the game would.
class FreshLanguage : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { LanguageSetting::Forget(); }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The game takes its language from the locale: tests start in English whatever the
  // developer's desktop speaks (a test that wants a locale sets it).
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "C", 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLanguage);
  return RUN_ALL_TESTS();
}
