#include "engine/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/log.h"

namespace engine {
namespace {

std::string& FolderPath() {
  static std::string path;
  return path;
}

std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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
  FolderPath() = path;
  if (path.empty()) {
    Log::Error("data folder: no --data-dir, XDG_DATA_HOME or HOME to put it in");
    return false;
  }
  if (!CreateFolders(path)) {
    Log::Error("data folder \"" + path + "\" cannot be created: " + std::strerror(errno));
    return false;
  }
  return true;
}

const std::string& DataFolder::Path() {
  return FolderPath();
}

std::optional<std::string> DataFolder::FilePath(std::string_view name) {
  return JoinSafe(FolderPath(), name);
}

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
  static std::atomic<unsigned> counter{0};
  const std::string temp =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  const char* step = "create";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (ok) {
    step = "write";
    ok = WriteAll(fd, bytes);
    if (ok) {
      step = "flush";
      ok = ::fsync(fd) == 0;
    }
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
    const int err = errno;
    if (fd >= 0) ::unlink(temp.c_str());
    Log::Error("could not " + std::string(step) + " \"" + path + "\": " + std::strerror(err));
    return false;
  }
  // The rename itself is durable only once the folder is flushed.
  SyncFolder(ParentOf(path));
  return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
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

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

std::optional<std::string> JoinSafe(std::string_view folder, std::string_view name) {
  // An empty folder would put the file at the root.
  if (folder.empty() || !IsSafeFileName(name)) return std::nullopt;
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace engine
