#pragma once
// Helpers shared by the test suites: a temporary folder, whole-file reads and writes, and
// captures of the log lines written while they live.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace testsupport {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ninefold-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() {
    id_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view message) {
      lines.push_back({level, std::string(message)});
    });
  }
  ~LogCapture() { engine::Log::Unsubscribe(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;

  const std::vector<Line>& Lines() const { return lines; }
  int Count(engine::LogLevel level) const {
    int n = 0;
    for (const Line& l : lines) n += l.level == level ? 1 : 0;
    return n;
  }

 private:
  int id_ = 0;
};

// Collects the texts of the error lines written while it lives.
class ErrorLines {
 public:
  ErrorLines() {
    id_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) lines.emplace_back(message);
    });
  }
  ~ErrorLines() { engine::Log::Unsubscribe(id_); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

// Unix seconds of local noon on a day (tests run in the machine's own time zone).
inline std::int64_t LocalNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

}  // namespace testsupport
