/*
 * Works out where the application keeps its files, creates that folder, and reads or replaces
 * whole files. Init stores the resolved path in one string shared by Path and FilePath, so
 * FilePath answers nullopt until Init has run. Each atomic write goes to a temporary file whose
 * name carries the writer's process id, and the clean-up at the end of Init parses that id to tell
 * leftovers from files still being written. TemporaryName and TemporaryWriter therefore have to
 * agree on the format and change together.
 */
#include "engine/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {

// Nothing locks this string, so Init has to finish before other threads read it.
std::string& FolderPath() {
  static std::string path;
  return path;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".". Both "/" and "." are their own
// parent, which is what ends the recursion in CreateFolders.
std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// write() may accept only part of the data: of 10 bytes it may take 4, then p moves on by 4 and 6
// are left. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The temporary name WriteFileAtomic gives the file it writes: "<target>.tmp-<pid>-<n>".
std::string TemporaryName(const std::string& path, unsigned n) {
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The writer's process id when `name` is one of our temporary names, else 0.
long TemporaryWriter(std::string_view name) {
  // The last mark counts, because the target's own name may contain ".tmp-" too. For
  // "a.json.tmp-123-4" the mark is at 6, the rest is "123-4" and the answer is 123.
  const auto mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + 5);
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos) return 0;
  const std::string_view pid = rest.substr(0, dash);
  // Nine digits at most keep the value within a 32-bit pid_t and keep std::stol from throwing.
  if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1)) || pid.size() > 9) return 0;
  return std::stol(std::string(pid));
}

bool ProcessAlive(long pid) {
  // Signal 0 delivers nothing and only checks that the process exists. EPERM means that it does
  // exist but belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A failure here is not reported: the renamed file is already in place, only its durability after
// a crash is less certain.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string DataFolder::Resolve(std::string_view dataDirFlag) {
  if (!dataDirFlag.empty()) return std::string(dataDirFlag);
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ninefold";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/ninefold";
  return {};
}

bool DataFolder::Init(std::string_view dataDirFlag) {
  std::string path = Resolve(dataDirFlag);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Stored before the folder is created, so Path() names the folder even when Init then fails to
  // create it.
  FolderPath() = path;
  if (path.empty()) {
    Log::Error("data folder: no --data-dir, XDG_DATA_HOME or HOME to put it in");
    return false;
  }
  if (!CreateFolders(path)) {
    Log::Error("data folder \"" + path + "\" cannot be created: " + std::strerror(errno));
    return false;
  }
  RemoveStaleTemporaries(path);
  return true;
}

const std::string& DataFolder::Path() {
  return FolderPath();
}

std::optional<std::string> DataFolder::FilePath(std::string_view name) {
  return JoinSafe(FolderPath(), name);
}

// Works upwards to the first folder that exists, then creates downwards: for "/a/b/c" with only
// "/a" present it makes "/a/b", then "/a/b/c". On failure errno tells Init why.
bool CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  const std::string parent = ParentOf(path);
  if (parent != path && !CreateFolders(parent)) return false;
  if (::mkdir(path.c_str(), 0755) == 0) return true;
  // Someone else may have made it in the meantime.
  return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  // Gives two writes of one process to the same target, even from different threads, different
  // temporary names.
  static std::atomic<unsigned> counter{0};
  const std::string temp = TemporaryName(path, counter.fetch_add(1));
  const char* step = "create";
  // O_EXCL makes the open fail when the name is already taken, instead of writing into somebody
  // else's file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (ok) {
    step = "write";
    ok = WriteAll(fd, bytes);
    if (ok) {
      // The data must be on disk before the rename; otherwise a crash could leave the target's
      // name on an empty or partial file.
      step = "flush";
      ok = ::fsync(fd) == 0;
    }
    // Closes after a failed write as well, so that the descriptor does not leak, but `step` then
    // keeps naming the earlier failure.
    if (::close(fd) != 0 && ok) {
      step = "close";
      ok = false;
    }
    if (ok) {
      step = "rename";
      ok = ::rename(temp.c_str(), path.c_str()) == 0;
    }
  }
  if (!ok) {
    // Saved first, because unlink and the logging may change errno.
    const int err = errno;
    // Without a descriptor the temporary file was not created by this call, so it is not ours to
    // remove.
    if (fd >= 0) ::unlink(temp.c_str());
    Log::Error("could not " + std::string(step) + " \"" + path + "\": " + std::strerror(err));
    return false;
  }
  // The rename itself is durable only once the folder is flushed.
  SyncFolder(ParentOf(path));
  return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
  // Non-blocking, so that a pipe or device given for a file is refused instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Checks the opened descriptor rather than the path, so the file examined is the very one that
  // is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  // The size is only a hint for the allocation; the loop reads until end of file, even if the file
  // has grown or shrunk since.
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

int RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const long writer = TemporaryWriter(entry->d_name);
    // A writer that still runs (another instance on the same folder) keeps its file.
    if (writer <= 0 || writer == static_cast<long>(::getpid()) || ProcessAlive(writer)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat st;
    // lstat does not follow symbolic links, so a link or folder that happens to carry such a name
    // is kept.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
      ++removed;
  }
  ::closedir(dir);
  return removed;
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  for (char c : name) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would count as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::optional<std::string> JoinSafe(std::string_view folder, std::string_view name) {
  // An empty folder would put the file at the root.
  if (folder.empty() || !IsSafeFileName(name)) return std::nullopt;
  std::string path(folder);
  // A folder of "/" gives "/name", not "//name".
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace engine
