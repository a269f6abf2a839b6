// A store that cannot be written when the game starts, or stops taking writes while it runs,
// is never thrown away: the file keeps every byte, the game plays from memory with the
// player's values, says once that progress cannot be saved, and saves again once it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/settings_store.h"
#include "tests/hostile/hostile_util.h"
#include "tests/support/test_util.h"

namespace {

using engine::LogLevel;
using engine::SettingsStore;
using hostile::Trouble;
namespace fs = std::filesystem;

// A store of a player with 4,321 coins, closed cleanly.
std::string MakePlayerStore(const testsupport::TempDir& dir) {
  const std::string path = dir.File("settings.db");
  auto store = SettingsStore::Open(path);
  store->SetInt("Coin", 4321);
  store->SetString("_StarLv", "{\"target\":{\"1\":3}}");
  return path;
}

TEST(StoreTrouble, AStoreThatCannotBeWrittenNowIsKeptByteForByte) {
  struct Case {
    Trouble trouble;
    bool savingAtStart;
  };
  const Case cases[] = {
      {Trouble::ReadOnlyFile, false},
      {Trouble::HeldLock, true},  // the open reads; the first write finds the lock
      {Trouble::ExclusiveLock, false},
      {Trouble::FullDisk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hostile::Name(c.trouble));
    testsupport::TempDir dir;
    const std::string path = MakePlayerStore(dir);
    const std::string before = testsupport::ReadBytes(path);
    hostile::PrepareFiles(c.trouble, dir.Path(), path);
    std::string report;
    {
      hostile::HeldLock lock(c.trouble, path);
      report = hostile::RunInChild(c.trouble, [&] {
        testsupport::LogCapture log;
        auto store = SettingsStore::Open(path);
        std::string r = "coins " + std::to_string(store->GetInt("Coin", 100));
        r += store->Saving() ? " saving" : " memory";
        store->SetInt("Coin", 4400);
        store->SetInt("Coin", 4500);
        r += " then " + std::to_string(store->GetInt("Coin"));
        r += store->Saving() ? " saving" : " memory";
        r += " stars " + store->GetString("_StarLv", "-");
        r += " retried " + std::to_string(store->TryAgain());
        store.reset();
        r += " errors " + std::to_string(log.Count(LogLevel::Error));
        return r;
      });
    }
    // The run plays with the player's values and keeps its own in memory.
    EXPECT_EQ(report, std::string("coins 4321") + (c.savingAtStart ? " saving" : " memory") +
                          " then 4500 memory stars {\"target\":{\"1\":3}} retried 0 errors 1");
    EXPECT_EQ(testsupport::ReadBytes(path), before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // The next start without the trouble has the player's coins.
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(SettingsStore::Open(path)->GetInt("Coin"), 4321);
  }
}

// A run on a read-only store leaves no journal files behind that would refuse the writes of
// every later run once the player makes the store writable again.
TEST(StoreTrouble, AStoreMadeWritableAfterAReadOnlyRunSavesAgain) {
  testsupport::TempDir dir;
  const std::string path = MakePlayerStore(dir);
  hostile::PrepareFiles(Trouble::ReadOnlyFile, dir.Path(), path);
  const std::string readOnly = hostile::RunInChild(Trouble::ReadOnlyFile, [&] {
    auto store = SettingsStore::Open(path);
    return std::to_string(store->GetInt("Coin"));
  });
  ASSERT_EQ(readOnly, "4321");
  ::chmod(path.c_str(), 0644);
  // The same user starts again on the writable store.
  const std::string later = hostile::RunInChild(Trouble::ReadOnlyFile, [&] {
    testsupport::LogCapture log;
    auto store = SettingsStore::Open(path);
    store->SetInt("Coin", 4400);
    std::string r = store->Saving() ? "saving" : "memory";
    store.reset();
    return r + " errors " + std::to_string(log.Count(LogLevel::Error));
  });
  EXPECT_EQ(later, "saving errors 0");
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("Coin"), 4400);
}

// The player's store, opened while another program holds its lock: the first write finds
// the lock, `coins` go on in memory, and the lock is let go before this returns.
std::unique_ptr<SettingsStore> OpenedUnderLock(const std::string& path, int coins) {
  hostile::HeldLock lock(Trouble::HeldLock, path);
  auto store = SettingsStore::Open(path);
  store->SetInt("Coin", coins);
  EXPECT_FALSE(store->Saving());
  EXPECT_FALSE(store->TryAgain());
  return store;
}

TEST(StoreTrouble, SavingResumesWhenTheFileTakesWritesAgain) {
  testsupport::TempDir dir;
  const std::string path = MakePlayerStore(dir);
  auto store = OpenedUnderLock(path, 4400);
  store->SetString("name", "after the lock");
  EXPECT_TRUE(store->TryAgain());
  EXPECT_TRUE(store->Saving());
  store->SetInt("late", 7);
  store.reset();
  auto again = SettingsStore::Open(path);
  EXPECT_EQ(again->GetInt("Coin"), 4400);
  EXPECT_EQ(again->GetString("name"), "after the lock");
  EXPECT_EQ(again->GetInt("late"), 7);
  EXPECT_EQ(again->GetString("_StarLv"), "{\"target\":{\"1\":3}}");
}

TEST(StoreTrouble, AFileChangedMeanwhileIsNotOverwritten) {
  testsupport::TempDir dir;
  const std::string path = MakePlayerStore(dir);
  auto store = OpenedUnderLock(path, 1);
  // Another copy of the game saved meanwhile: its values stay.
  SettingsStore::Open(path)->SetInt("Coin", 5000);
  testsupport::LogCapture log;
  EXPECT_FALSE(store->TryAgain());
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("Coin"), 5000);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
