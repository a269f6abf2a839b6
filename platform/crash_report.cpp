/*
 * Turns log messages into report texts and keeps the reports as files in one folder until they are
 * removed. Build passes the text and the trace through Cut, which hides the home folder first and
 * limits the length second. CrashQueue holds no list in memory: Names reads the folder afresh, and
 * Add and Prune drop files from the front of that sorted list. Read and Remove join a name to the
 * folder through JoinSafe, so a name it refuses reaches no file.
 */
#include "platform/crash_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/data_folder.h"

DeviceInfo DeviceInfo::OfThisMachine() {
  DeviceInfo info;
  utsname u{};
  if (::uname(&u) == 0) {
    info.deviceModel = u.machine;
    info.operatingSystem = std::string(u.sysname) + " " + u.release;
  }
  info.graphicsDeviceName = "cairo";
  return info;
}

std::string DeviceInfo::Description() const {
  return "deviceName: " + deviceName + "\n" + "deviceModel: " + deviceModel + "\n" +
         "operatingSystem:" + operatingSystem + "\n" + "graphicsDeviceName: " + graphicsDeviceName +
         "\n";
}

namespace crash_report {

std::string WithoutHome(std::string_view text, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  // An empty home or "/" leaves the text alone; matching "/" would turn each slash into "~". With
  // home "/home/u/" the text "/home/u/a.txt" becomes "~/a.txt".
  if (home.size() < 2) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at; (at = text.find(home, pos)) != std::string_view::npos;
       pos = at + home.size()) {
    out.append(text.substr(pos, at - pos));
    out += '~';
  }
  out.append(text.substr(pos));
  return out;
}

namespace {

std::string Cut(std::string_view text) {
  const char* home = std::getenv("HOME");
  // Replaced before the cut: the other way round, a path split at the limit would no longer match
  // and part of it would stay.
  std::string clean = WithoutHome(text, home ? home : "");
  if (clean.size() > kMaxTextBytes) {
    // Cut on a character boundary so the report stays valid UTF-8.
    std::size_t n = kMaxTextBytes;
    while (n > 0 && (static_cast<unsigned char>(clean[n]) & 0xC0) == 0x80) --n;
    // Here n is the first byte dropped. If a three-byte character starts at 1999, byte 2000 is a
    // continuation byte, so n steps back to 1999 and the whole character goes.
    clean.resize(n);
  }
  return clean;
}

}  // namespace

std::string Build(const DeviceInfo& device, std::string_view text, std::string_view trace,
                  LogType type) {
  const std::string description = device.Description();
  // The other types, Warning and Log included, take the error form below.
  if (type == LogType::Exception)
    return "device: " + description + "\nException: " + Cut(text) + "\nstack trace: " + Cut(trace);
  return description + "\n Error:" + Cut(text) + "\nstack trace: " + Cut(trace);
}

}  // namespace crash_report

int CrashQueue::Prune() {
  const std::vector<std::string> names = Names();
  int removed = 0;
  for (std::size_t i = 0; i + kMaxQueued < names.size(); ++i, ++removed) Remove(names[i]);
  return removed;
}

std::string CrashQueue::Add(const std::string& report) {
  if (!engine::CreateFolders(folder_)) return {};
  std::vector<std::string> names = Names();
  // Makes room for the new file, hence "<=" where Prune has "<": with 50 names one goes, and the
  // write brings the count back to 50.
  for (std::size_t i = 0; i + CrashQueue::kMaxQueued <= names.size(); ++i) Remove(names[i]);
  // Names sort by time of writing: milliseconds since the epoch, then a counter.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  char name[64];
  // Zero padding gives both numbers a fixed width, so sorting the names as text also sorts them by
  // number.
  std::snprintf(name, sizeof name, "r-%013lld-%04u.txt", static_cast<long long>(ms),
                counter_++ % 10000);
  if (!engine::WriteFileAtomic(folder_ + "/" + name, report)) return {};
  return name;
}

std::vector<std::string> CrashQueue::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives an empty range, so the list is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // Whole reports only: the writer's temporary files end otherwise. The entry's own type,
    // not its target's: a link is not a report.
    if (entry.symlink_status(ec).type() == std::filesystem::file_type::regular &&
        name.ends_with(".txt") && engine::IsSafeFileName(name))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> CrashQueue::Read(const std::string& name, bool* tooLong) const {
  if (tooLong) *tooLong = false;
  std::optional<std::string> path = engine::JoinSafe(folder_, name);
  if (!path) return std::nullopt;
  // O_NOFOLLOW: a link put in place of a report is refused, never read through.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  // Checks the open descriptor, not the path, so the file tested is the file read. O_NONBLOCK
  // keeps the open above from waiting on a pipe, which is then turned away here.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > kMaxReportBytes) {
      if (tooLong) *tooLong = true;
    } else {
      // Read at most one byte past the limit: a file that grew meanwhile is still bounded.
      std::string bytes(kMaxReportBytes + 1, '\0');
      std::size_t got = 0;
      ssize_t n;
      while (got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0)
        got += static_cast<std::size_t>(n);
      if (got > kMaxReportBytes) {
        if (tooLong) *tooLong = true;
      } else {
        bytes.resize(got);
        text = std::move(bytes);
      }
    }
  }
  ::close(fd);
  return text;
}

void CrashQueue::Remove(const std::string& name) {
  if (std::optional<std::string> path = engine::JoinSafe(folder_, name)) std::remove(path->c_str());
}
