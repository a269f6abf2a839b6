// The window asked to close (SDL's quit event, under the dummy video driver) in the middle of
// an endless game: the game is stored as going home stores it, and the next start resumes the
// very board, score, balls and row count that were last shown.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "tests/support/test_util.h"

namespace {

// The "ready" lines (the board waiting for an aim) of a run's standard output.
std::vector<nlohmann::json> Ready(const std::string& text) {
  std::vector<nlohmann::json> ready;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"event\":\"ready\"") == std::string::npos) continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) ready.push_back(j);
  }
  return ready;
}

// Standard output goes through a pipe while it lives; a reader keeps the text and pushes SDL's
// quit event once `readyLines` "ready" lines have come (the window asked to close, as a
// desktop asks it).
class QuitAfterReady {
 public:
  explicit QuitAfterReady(std::size_t readyLines) {
    std::fflush(stdout);
    saved_ = ::dup(1);
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::dup2(fds[1], 1);
    ::close(fds[1]);
    reader_ = std::thread([this, in = fds[0], readyLines] {
      char buf[4096];
      bool pushed = false;
      for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;) {
        text_.append(buf, static_cast<std::size_t>(n));
        if (!pushed && Ready(text_).size() >= readyLines) {
          pushed = true;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }
      }
      ::close(in);
    });
  }
  // Gives standard output back and answers what was written.
  std::string Finish() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    if (reader_.joinable()) reader_.join();
    return text_;
  }

 private:
  int saved_ = -1;
  std::thread reader_;
  std::string text_;
};

TEST(QuitEvent, AnEndlessGameClosedMidwayResumesWhereItStood) {
  testsupport::TempDir data;
  AppOptions options;
  options.dataDir = data.Path();
  options.endless = true;
  options.autoplay = true;
  options.seed = 7;
  options.noAds = true;
  options.trace = true;
  options.maxTicks = 30000;  // a bound, should the game never wait for an aim
  QuitAfterReady quit(3);
  const int status = RunApp(options);  // a window, on the dummy video driver
  const std::vector<nlohmann::json> first = Ready(quit.Finish());
  ASSERT_EQ(status, 0);
  ASSERT_GE(first.size(), 2u);
  const nlohmann::json& left = first.back();
  EXPECT_GT(left["rows"].get<int>(), 0);

  AppOptions again;
  again.headless = true;
  again.dataDir = data.Path();
  again.endless = true;
  again.seed = 8;
  again.noAds = true;
  again.trace = true;
  again.maxTicks = 200;
  engine::HeadlessBackend backend;
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunApp(again, &backend), 0);
  const std::vector<nlohmann::json> second = Ready(testing::internal::GetCapturedStdout());
  ASSERT_FALSE(second.empty());
  for (const char* key : {"rows", "score", "balls", "board"}) {
    EXPECT_EQ(second.front()[key], left[key]) << key;
  }
}

}  // namespace
