/*
 * Checks a typed key/value settings store kept in a SQLite file, with an in-memory form for tests
 * that need no disk. The disk tests write through one store, destroy it and open the same path
 * again, so what they read must have come from the file. The damage tests put a broken or foreign
 * file at the path first, then expect a working, empty store, the old file renamed with a numbered
 * suffix, and one error line. LogCapture counts those lines, so it has to exist before the open
 * being judged.
 */
#include "engine/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/test_util.h"

using engine::LogLevel;
using engine::SettingsStore;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace fs = std::filesystem;

TEST(SettingsStore, ValuesSurviveReopenWithTheirTypes) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path);
    store->SetInt("Coin", 250);
    store->SetInt("Neg", -7);
    store->SetFloat("_LastVersion", 0.1f);
    store->SetString("lge", "ChineseSimplified");
    store->SetString("BallData", R"({"keys":[30],"values":["28_12_01"]})");
    store->SetInt("Coin", 260);                 // overwrite keeps one value
    store->SetInt64("LastTime", 4102444800LL);  // past 2038
    store->SetInt("OldTime", 1798200000);       // a time written as an int
  }
  // Created after the first store has closed, so the zero errors expected below cover the
  // reopening and the reads.
  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("Coin"), 260);
  EXPECT_EQ(store->GetInt("Neg"), -7);
  EXPECT_EQ(store->GetInt64("LastTime"), 4102444800LL);
  // 4102444800 is above 2147483647, so the int read gives the caller's default instead of a
  // wrapped number.
  EXPECT_EQ(store->GetInt("LastTime", -1), -1);  // out of an int's range
  EXPECT_EQ(store->GetInt64("OldTime"), 1798200000);
  // Compared without a tolerance: a float widened to a double and narrowed again comes back
  // unchanged.
  EXPECT_EQ(store->GetFloat("_LastVersion"), 0.1f);
  EXPECT_EQ(store->GetString("lge"), "ChineseSimplified");
  EXPECT_EQ(store->GetString("BallData"), R"({"keys":[30],"values":["28_12_01"]})");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SettingsStore, MissingKeysReadAsDefaultAndDeleteRemoves) {
  auto store = SettingsStore::InMemory();
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  EXPECT_EQ(store->GetFloat("f", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("lge", "English"), "English");
  EXPECT_FALSE(store->HasKey("Coin"));

  // Zero and the empty string count as present values, so a read must tell a missing key from a
  // stored value that merely looks blank.
  store->SetInt("Coin", 0);
  store->SetString("empty", "");
  EXPECT_TRUE(store->HasKey("Coin"));
  EXPECT_EQ(store->GetInt("Coin", 100), 0);  // a stored zero is not the default
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "x"), "");

  store->DeleteKey("Coin");
  EXPECT_FALSE(store->HasKey("Coin"));
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  store->DeleteKey("never-there");

  store->SetInt("a", 1);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("empty"));
}

// Text converts only when the whole string is a number of the wanted kind: "12" reads as 12, while
// "12abc" and, for an int, "2.5" give the default. Floats lose their fraction toward zero, so
// -2.75 reads as -2, not -3.
TEST(SettingsStore, ReadingAnotherTypeConvertsOrDefaults) {
  auto store = SettingsStore::InMemory();
  store->SetString("s12", "12");
  store->SetString("sbad", "12abc");
  store->SetString("sfloat", "2.5");
  store->SetFloat("f", -2.75f);
  // Fits a float but lies far beyond both int and int64, so both integer reads must give the
  // default; casting it unchecked would be undefined behaviour.
  store->SetFloat("fhuge", 3e38f);
  store->SetInt("i", 7);

  EXPECT_EQ(store->GetInt("s12", -1), 12);
  EXPECT_EQ(store->GetInt("sbad", -1), -1);
  EXPECT_EQ(store->GetInt("sfloat", -1), -1);
  EXPECT_EQ(store->GetInt("f", -1), -2);
  EXPECT_EQ(store->GetInt("fhuge", -1), -1);
  EXPECT_EQ(store->GetFloat("i", -1), 7.0f);
  EXPECT_EQ(store->GetFloat("sfloat", -1), 2.5f);
  EXPECT_EQ(store->GetFloat("sbad", -1), -1.0f);
  EXPECT_EQ(store->GetString("i"), "7");
  EXPECT_EQ(store->GetString("f"), "-2.75");
  EXPECT_EQ(store->GetInt64("s12", -1), 12);
  EXPECT_EQ(store->GetInt64("sbad", -1), -1);
  EXPECT_EQ(store->GetInt64("f", -1), -2);
  EXPECT_EQ(store->GetInt64("fhuge", -1), -1);
}

TEST(SettingsStore, KeysAndValuesAreTakenByLengthNotNulTerminated) {
  auto store = SettingsStore::InMemory();
  const std::string full = "Coin-extra";
  // The view ends at "Coin" but the next byte in memory is '-', not a NUL. Code that read the key
  // as a C string would store it under "Coin-extra", and the HasKey check below would catch that.
  store->SetInt(std::string_view(full).substr(0, 4), 5);
  EXPECT_EQ(store->GetInt("Coin"), 5);
  EXPECT_FALSE(store->HasKey(full));
  // The length 3 is needed: built from the bare literal, the string would stop at the NUL and hold
  // just "a".
  const std::string withNul("a\0b", 3);
  store->SetString("nul", withNul);
  EXPECT_EQ(store->GetString("nul"), withNul);
}

// Damaged stores: the defaults, exactly one error line, the bad file kept aside.
TEST(SettingsStore, GarbageFileIsMovedAsideAndReplaced) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  const std::string garbage(4096, '\x5a');
  testsupport::WriteBytes(path, garbage);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  EXPECT_EQ(testsupport::ReadBytes(path + ".corrupt-1"), garbage);

  // The fresh store is a real file that keeps what is written.
  store->SetInt("Coin", 42);
  // Closes the store, so the 42 read next comes from the file and not from this object.
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("Coin"), 42);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  // A second bad file never overwrites the first one kept aside.
  testsupport::WriteBytes(path, "not a database either, and long enough to have a header......");
  SettingsStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(testsupport::ReadBytes(path + ".corrupt-1"), garbage);
  EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
}

// Both files are valid SQLite databases that open without trouble, so the store has to judge them
// by their contents. The second carries the expected id and table name, which shows that the id
// alone is not enough.
TEST(SettingsStore, ForeignOrDamagedDatabasesAreMovedAside) {
  struct Case {
    const char* name;
    const char* sql;  // builds the file the store is asked to open
  };
  const Case cases[] = {
      {"another program's database", "CREATE TABLE people(name TEXT);"},
      {"our id but wrong columns",
       "PRAGMA application_id=1313231700; CREATE TABLE settings(k TEXT, v);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("settings.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed first, so that no other connection holds the file while the store inspects and
    // renames it.
    sqlite3_close(db);

    LogCapture log;
    auto store = SettingsStore::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    store->SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
  }
}

TEST(SettingsStore, TruncatedStoreIsMovedAside) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto store = SettingsStore::Open(path);
    // About 100,000 bytes of values spread the data over many pages, so cutting the file in half
    // loses real content.
    for (int i = 0; i < 500; ++i)
      store->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  ASSERT_TRUE(fs::exists(path));
  // A write-ahead log left with data could still supply pages that the truncation is meant to
  // destroy.
  ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
  const auto size = fs::file_size(path);
  ASSERT_GT(size, 8192u);
  fs::resize_file(path, size / 2);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
  // This key was written before the cut; its absence shows that the replacement starts empty.
  EXPECT_FALSE(store->HasKey("key1"));
}

TEST(SettingsStore, UnopenablePathsFallBackWithOneErrorLine) {
  TempDir dir;
  {
    // A folder where the file should be: moved aside, a fresh file takes its place.
    const std::string path = dir.File("settings.db");
    fs::create_directory(path);
    LogCapture log;
    auto store = SettingsStore::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_directory(path + ".corrupt-1"));
    store->SetInt("a", 1);
    store.reset();
    EXPECT_EQ(SettingsStore::Open(path)->GetInt("a"), 1);
  }
  {
    // A folder that does not exist: the run goes on with a store in memory.
    const std::string path = dir.File("missing/settings.db");
    LogCapture log;
    auto store = SettingsStore::Open(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store->SetInt("a", 5);
    EXPECT_EQ(store->GetInt("a"), 5);
    // The value was readable although nothing was created at the path, so it lived in memory.
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST(SettingsStore, KilledProcessKeepsEveryWrittenValue) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  constexpr int kValues = 300;

  // The pipe tells the parent when the child's writes have returned. The parent closes its own
  // write end before reading, so a child that dies early gives end of file and a failed assertion,
  // not a hang.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    // Opened after the fork, because a SQLite connection must not be carried into a child process.
    auto store = SettingsStore::Open(path);
    for (int i = 0; i < kValues; ++i) {
      store->SetInt("i" + std::to_string(i), i * 3);
      store->SetString("s" + std::to_string(i), "value " + std::to_string(i));
    }
    store->SetFloat("last", 0.25f);
    // Report that every write has returned, then wait to be killed without closing anything.
    const char done = 'd';
    if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(4);
  }
  ::close(pipeFds[1]);
  char report = 0;
  ASSERT_EQ(::read(pipeFds[0], &report, 1), 1);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Being ended by the signal proves that the child never closed its store; an ordinary exit, such
  // as codes 3 or 4, fails here.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  // Files left by the killed process must not be mistaken for damage, which would move the store
  // aside and lose the values.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (int i = 0; i < kValues; ++i) {
    ASSERT_EQ(store->GetInt("i" + std::to_string(i), -1), i * 3) << i;
    ASSERT_EQ(store->GetString("s" + std::to_string(i)), "value " + std::to_string(i)) << i;
  }
  EXPECT_EQ(store->GetFloat("last"), 0.25f);
}

TEST(SettingsStore, InstanceFallsBackToMemoryWithOneWarning) {
  SettingsStore::SetInstance(nullptr);
  LogCapture log;
  SettingsStore::inst().SetInt("x", 9);
  EXPECT_EQ(SettingsStore::inst().GetInt("x"), 9);
  // Two inst() calls give one warning: the second reuses the fallback store, which is also why it
  // can read the 9.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  auto mine = SettingsStore::InMemory();
  // Taken before the move, which leaves the unique pointer null.
  SettingsStore* raw = mine.get();
  SettingsStore::SetInstance(std::move(mine));
  EXPECT_EQ(&SettingsStore::inst(), raw);
  EXPECT_FALSE(SettingsStore::inst().HasKey("x"));
  // Drops the process-wide store so that later tests do not inherit it.
  SettingsStore::SetInstance(nullptr);
}
