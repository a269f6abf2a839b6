/*
 * Checks where the game's data folder lies, which file names may be used in it, and that files are
 * replaced as a whole or not at all. Init creates the folder and clears out temporaries of writers
 * that no longer run; FilePath and JoinSafe then build paths from single, plain names. The write
 * tests fork real child processes, because a killed writer and the process id in a temporary's
 * name cannot be imitated inside one process. Environment changes are undone at scope end, so the
 * tests do not affect one another.
 */
#include "engine/data_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_util.h"

using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The old value is copied into a string, because
  // the pointer from getenv may no longer be valid after setenv.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals passed
  // here do.
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set to an empty text, which old_ alone could
  // not.
  bool hadOld_ = false;
};

}  // namespace

TEST(DataFolder, ResolvesFlagThenXdgThenHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(engine::DataFolder::Resolve("/my/dir"), "/my/dir");
    EXPECT_EQ(engine::DataFolder::Resolve(""), "/xdg/data/ninefold");
  }
  {
    // A relative XDG_DATA_HOME is passed over, and the answer comes from HOME as if it were unset.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(engine::DataFolder::Resolve(""), "/home/player/.local/share/ninefold");
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(engine::DataFolder::Resolve(""), "/home/player/.local/share/ninefold");
}

TEST(DataFolder, InitCreatesTheFolderWithItsParents) {
  TempDir dir;
  const std::string path = dir.File("a/b/ninefold");
  // The trailing slash is dropped: Path below answers without it, so FilePath does not double the
  // separator.
  ASSERT_TRUE(engine::DataFolder::Init(path + "/"));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(engine::DataFolder::Path(), path);
  EXPECT_EQ(engine::DataFolder::FilePath("LvDatav2"), path + "/LvDatav2");
  EXPECT_FALSE(engine::DataFolder::FilePath("../settings.db"));

  // A file in the way cannot become the folder.
  testsupport::WriteBytes(dir.File("plain"), "x");
  testsupport::LogCapture log;
  EXPECT_FALSE(engine::DataFolder::Init(dir.File("plain")));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(DataFolder, SafeNamesStayInTheirFolder) {
  struct Case {
    std::string name;
    bool safe;
  };
  // Dots inside a name are fine, as in "a..b", but a leading dot, either kind of slash and control
  // characters are not. The name with a zero byte needs its explicit length, or it would end after
  // "a". The last one has 256 characters, one more than the 255 bytes common file systems allow.
  const Case cases[] = {
      {"LvDatav2", true},
      {"level map 3.png", true},
      {"a..b", true},
      {"", false},
      {".", false},
      {"..", false},
      {"...", false},
      {".hidden", false},
      {"../settings.db", false},
      {"a/b", false},
      {"/etc/passwd", false},
      {"..\\up", false},
      {"a\\b", false},
      {std::string("a\0b", 3), false},
      {"line\nbreak", false},
      {std::string(256, 'n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::IsSafeFileName(c.name), c.safe);
    const auto joined = engine::JoinSafe("/data", c.name);
    EXPECT_EQ(joined.has_value(), c.safe);
    if (joined) {
      EXPECT_EQ(*joined, "/data/" + c.name);
    }
  }
  // A folder that already ends in a slash gets no second one, and an empty folder gives no path at
  // all, so a name can never land in the root or the working directory.
  EXPECT_EQ(engine::JoinSafe("/data/", "x"), "/data/x");
  EXPECT_FALSE(engine::JoinSafe("", "x"));
}

TEST(AtomicWrite, WritesReadsAndReplaces) {
  TempDir dir;
  const std::string path = dir.File("Ballv2");
  EXPECT_FALSE(engine::ReadFile(path));
  ASSERT_TRUE(engine::WriteFileAtomic(path, "old"));
  ASSERT_TRUE(engine::WriteFileAtomic(path, std::string("n\0ew", 4)));
  EXPECT_EQ(engine::ReadFile(path), std::string("n\0ew", 4));
  // An empty file reads back as an empty text, which is different from the missing file above,
  // where there is no value.
  ASSERT_TRUE(engine::WriteFileAtomic(path, ""));
  EXPECT_EQ(engine::ReadFile(path), "");
  EXPECT_FALSE(engine::ReadFile(dir.Path()));  // a folder is not a file
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(AtomicWrite, FailureLeavesTheOldContent) {
  TempDir dir;
  testsupport::LogCapture log;
  // WriteFileAtomic does not create missing parent folders; that is left to DataFolder::Init.
  EXPECT_FALSE(engine::WriteFileAtomic(dir.File("missing/file"), "x"));
  // A folder in the target's place cannot be replaced: it stays, and no temporary is left.
  fs::create_directory(dir.File("target"));
  testsupport::WriteBytes(dir.File("target/inside"), "kept");
  EXPECT_FALSE(engine::WriteFileAtomic(dir.File("target"), "new"));
  EXPECT_EQ(engine::ReadFile(dir.File("target/inside")), "kept");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += entry.exists();
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, KilledWriterLeavesOldOrNewNeverAMix) {
  TempDir dir;
  const std::string path = dir.File("cache");
  const std::size_t size = 1 << 20;
  const std::string a(size, 'a'), b(size, 'b');
  ASSERT_TRUE(engine::WriteFileAtomic(path, a));
  // The writer is killed after about 3, 10, 17, 24 and 31 ms, so the rounds stop it at different
  // points of its work. A megabyte per write makes it likelier that the kill lands in the middle
  // of one.
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Never returns, so the child cannot run on into the parent's checks. It starts with b, the
      // content that differs from the a written before the first round. SIGKILL cannot be caught,
      // so no clean-up of its own runs either.
      for (int i = 0;; ++i) engine::WriteFileAtomic(path, i % 2 ? a : b);
    }
    ::usleep(3000 + 7000 * round);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto content = engine::ReadFile(path);
    ASSERT_TRUE(content);
    ASSERT_TRUE(*content == a || *content == b) << "round " << round;
  }
  // The temporaries the killed writers left go when the folder is next opened.
  ASSERT_TRUE(engine::DataFolder::Init(dir.Path()));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"cache"});
}

TEST(AtomicWrite, OpeningTheFolderRemovesOnlyStaleTemporaries) {
  TempDir dir;
  // A writer that has exited: its temporaries are stale.
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  // _exit skips the exit handlers and buffered output the child inherited from the test program.
  if (dead == 0) ::_exit(0);
  // Until it is waited for, an exited child still holds its process id and would look alive.
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
  const std::string deadPid = std::to_string(dead);
  // The parent of the test program is a process that is still running and is not the test itself.
  const std::string livePid = std::to_string(::getppid());

  // A temporary is named after its target, then ".tmp-", the writer's process id, a dash and a
  // number. The kept names below miss one of these parts or carry a running process's id.
  const std::string stale[] = {"LvDatav2.tmp-" + deadPid + "-0", "settings.tmp-" + deadPid + "-17"};
  const std::string kept[] = {
      "LvDatav2",
      "LvDatav2.tmp-" + livePid + "-0",  // another instance still writing
      "notes.tmp",
      "notes.tmp-" + deadPid,
      "notes.tmp-x" + deadPid + "-1",
      "settings.db",
  };
  for (const auto& name : stale) testsupport::WriteBytes(dir.File(name), "half");
  for (const auto& name : kept) testsupport::WriteBytes(dir.File(name), "keep");
  // The name fits the pattern with a dead process id, but a folder is not a temporary file and has
  // to stay.
  fs::create_directory(dir.File("folder.tmp-" + deadPid + "-1"));

  ASSERT_TRUE(engine::DataFolder::Init(dir.Path()));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.File(name))) << name;
  for (const auto& name : kept) EXPECT_EQ(testsupport::ReadBytes(dir.File(name)), "keep") << name;
  EXPECT_TRUE(fs::is_directory(dir.File("folder.tmp-" + deadPid + "-1")));
}
