#pragma once
// Helpers of the tests that start the game, or a store, in a hostile place: a child process
// that runs as another user or with files that cannot grow, and a lock held by another
// connection.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

namespace hostile {

// What the store is asked to live with.
enum class Trouble {
  ReadOnlyFile,   // the file's mode forbids writing (the test runs as a plain user for it)
  HeldLock,       // another connection holds the write lock for the whole run
  ExclusiveLock,  // another connection holds the file exclusively: it cannot even be read
  FullDisk,       // no file may grow by a byte
};

inline const char* Name(Trouble t) {
  switch (t) {
    case Trouble::ReadOnlyFile:
      return "read-only file";
    case Trouble::HeldLock:
      return "write lock held by another program";
    case Trouble::ExclusiveLock:
      return "exclusive lock held by another program";
    case Trouble::FullDisk:
      return "full disk";
  }
  return "";
}

// Prepares `dir` and `file` so that the child can take on `trouble` (see InChild).
inline void PrepareFiles(Trouble trouble, const std::string& dir, const std::string& file) {
  if (trouble != Trouble::ReadOnlyFile) return;
  ::chmod(file.c_str(), 0444);
  // root ignores file modes: the child drops to the "nobody" user, who must own the folder.
  if (::geteuid() == 0) {
    [[maybe_unused]] int a = ::chown(dir.c_str(), 65534, 65534);
    [[maybe_unused]] int b = ::chown(file.c_str(), 65534, 65534);
  }
}

// Called first in the child process.
inline void InChild(Trouble trouble) {
  if (trouble == Trouble::ReadOnlyFile && ::geteuid() == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
  }
  if (trouble == Trouble::FullDisk) {
    // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
}

// Holds a lock on the store at `path` while it lives (for the two lock troubles).
class HeldLock {
 public:
  HeldLock(Trouble trouble, const std::string& path) {
    if (trouble != Trouble::HeldLock && trouble != Trouble::ExclusiveLock) return;
    sqlite3_open(path.c_str(), &db_);
    if (trouble == Trouble::ExclusiveLock) {
      sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // A write inside the transaction takes the lock for good.
    sqlite3_exec(db_, "UPDATE settings SET value=value WHERE key='none'", nullptr, nullptr,
                 nullptr);
  }
  ~HeldLock() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// Runs `body` in a child process that first takes on `trouble`; answers what the body wrote
// to its report (empty, and `status` not 0, when the child failed).
inline std::string RunInChild(Trouble trouble, const std::function<std::string()>& body,
                              int* status = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    InChild(trouble);
    const std::string report = body();
    const bool written =
        ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(written ? 0 : 91);
  }
  ::close(fds[1]);
  std::string report;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, n);
  ::close(fds[0]);
  int st = -1;
  ::waitpid(child, &st, 0);
  if (status != nullptr) *status = st;
  return report;
}

}  // namespace hostile

namespace hostile {

inline const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

struct GameRun {
  int exitCode = -1;  // -1 when the program did not exit by itself
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs `program` with `flags` on the data folder `data` (time-limited: a run that hangs is
// killed and reported with exit code -1). `env` goes before the command.
inline GameRun RunProgram(const std::string& program, const std::string& data,
                          const std::string& flags, const std::string& env = "") {
  const std::string errFile = data + "/stderr.txt";
  const std::string command = env + " timeout -s KILL 60 " + program + " --data-dir " + data + " " +
                              flags + " 2>" + errFile;
  GameRun run;
  int status = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) run.out += buf;
    status = ::pclose(pipe);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 137) run.exitCode = WEXITSTATUS(status);
  FILE* err = std::fopen(errFile.c_str(), "r");
  if (err != nullptr) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, err) != nullptr) run.err += buf;
    std::fclose(err);
  }
  std::remove(errFile.c_str());
  return run;
}

// Runs the game headless (see RunProgram).
inline GameRun RunGame(const std::string& data, const std::string& flags,
                       const std::string& env = "") {
  return RunProgram(kProgram, data, "--headless " + flags, env);
}

}  // namespace hostile
