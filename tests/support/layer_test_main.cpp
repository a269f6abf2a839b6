// Test entry point of the suites of one layer of the game beneath the program: each test runs
// in a fresh context with an empty store in memory, and nothing is wired, so the layer meets
// only the defaults of the links it declares.
#include <gtest/gtest.h>

#include <memory>

#include "engine/context.h"
#include "engine/settings_store.h"
#include "tests/support/test_env.h"

namespace {

class FreshContext : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    context_ = std::make_unique<engine::Context>();
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }

  std::unique_ptr<engine::Context> context_;
};

}  // namespace

int main(int argc, char** argv) {
  PrepareTestEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
  return RUN_ALL_TESTS();
}
