// A purchase is all or nothing: a process killed at any moment of buying skins leaves a store
// in which the coins spent are exactly the prices of the skins owned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "engine/settings_store.h"
#include "progress/economy.h"
#include "progress/my_data.h"
#include "progress/shop.h"
#include "tests/support/test_util.h"

namespace {

constexpr int kStartCoins = 100000;

// The child: buys every skin for coins, one after another, as fast as it can; after the
// `signalAfter`-th purchase it tells the parent, which kills it a moment later.
[[noreturn]] void BuyUntilKilled(const std::string& path, int signalAfter, int pipeOut) {
  engine::SettingsStore::SetInstance(engine::SettingsStore::Open(path));
  MyData profile(0.0);
  profile._Start();
  int bought = 0;
  for (;;) {
    for (int i = 0; i < 75; ++i) {
      if (shop::BuySkin(profile, i) != shop::BuyResult::Bought) continue;
      if (++bought == signalAfter) {
        const char byte = 1;
        if (write(pipeOut, &byte, 1) != 1) _exit(3);
      }
    }
  }
}

TEST(ShopKill, AKilledPurchaseLeavesBothTheCoinsAndTheSkinOrNeither) {
  std::mt19937 rng(1234);
  int partial = 0;
  // Rounds go on until ten kills have landed in the middle of the buying: on a loaded machine the
  // parent may wake only after the child has bought everything, and such a round proves little.
  for (int round = 0; round < 300 && (round < 40 || partial < 10); ++round) {
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.db");
    {
      auto store = engine::SettingsStore::Open(path);
      store->SetInt("Coin", kStartCoins);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int signalAfter = 1 + static_cast<int>(rng() % 30);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) BuyUntilKilled(path, signalAfter, fds[1]);
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), 1);
    // A little later, somewhere inside one of the next purchases.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 100));
    kill(child, SIGKILL);
    close(fds[0]);
    close(fds[1]);
    int status = 0;
    waitpid(child, &status, 0);

    engine::SettingsStore::SetInstance(engine::SettingsStore::Open(path));
    MyData profile(0.0);
    profile._Start();
    int spent = 0;
    int owned = 0;
    for (int i = 0; i < 75; ++i) {
      if (i == MyData::_DefultBallIndex || !profile._BallData().Contains(i)) continue;
      spent += economy::SkinPrice(i);
      ++owned;
    }
    EXPECT_EQ(profile._Coin() + spent, kStartCoins) << "round " << round << ", " << owned;
    if (owned > 0 && owned < 72) ++partial;
  }
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  // Enough kills landed in the middle of the buying, where a torn purchase would show.
  EXPECT_GE(partial, 10);
}

}  // namespace
