// soak: plays the endless mode headless with the bot for N rounds and prints, every 100
// rounds, the resident memory and the size of every pool, so that growth over a long game
// shows. A lost game is followed by a new one until the rounds are played.
//
//   soak [--rounds N] [--seed S] [--every K]
//
// Each line: "round R rss X.X MB pools Ball 310/2 ZfxBlock 40/31 ..." where a pool's first
// number is the objects it made and the second those waiting in it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/flags.h"
#include "app/run.h"
#include "board/pools.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "engine/log.h"
#include "session/game_wnd.h"

namespace {

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The pools of the game screen's board.
std::string PoolSizes() {
  std::string text;
  if (GameWnd::inst == nullptr) return text;
  GameWnd::inst->World().pools.ForEachPool([&text](const PoolBase& pool) {
    text += " ";
    text += PoolTypeName(pool.type);
    text += " " + std::to_string(pool.CreateCount()) + "/" + std::to_string(pool.Waiting());
  });
  return text;
}

// The headless backend, watching the rounds as the loop polls it once a tick.
class SoakBackend final : public engine::HeadlessBackend {
 public:
  SoakBackend(long rounds, long every) : rounds_(rounds), every_(every) {}

  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    const int now = GameWnd::inst != nullptr ? GameWnd::inst->Rounds() : 0;
    // A new game starts its count again.
    if (now < lastRounds_) lastRounds_ = 0;
    for (; lastRounds_ < now; ++lastRounds_) {
      ++played_;
      if (played_ % every_ == 0) {
        std::printf("round %ld rss %.1f MB pools%s\n", played_, ResidentMegabytes(),
                    PoolSizes().c_str());
        std::fflush(stdout);
      }
    }
    if (played_ >= rounds_) return false;
    return HeadlessBackend::PollEvents(input, screen);
  }

  long Played() const { return played_; }
  // Rounds of the game that runs are counted again from 0 by the next game.
  void NextGame() { lastRounds_ = 0; }

 private:
  long rounds_;
  long every_;
  long played_ = 0;
  int lastRounds_ = 0;
};

bool ReadCount(const char* text, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long rounds = 2000, every = 100, seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    long* target = flag == "--rounds"  ? &rounds
                   : flag == "--every" ? &every
                   : flag == "--seed"  ? &seed
                                       : nullptr;
    if (target == nullptr || i + 1 >= argc || !ReadCount(argv[++i], *target)) {
      std::fprintf(stderr, "usage: soak [--rounds N] [--seed S] [--every K]\n");
      return 2;
    }
  }
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  std::string pattern = (std::filesystem::temp_directory_path() / "ninefold-soak-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;

  SoakBackend backend(rounds, every);
  AppOptions options;
  options.headless = true;
  options.endless = true;
  options.autoplay = true;
  options.dataDir = pattern;
  options.configFile = pattern + "/none.json";
  options.maxTicks = INT64_MAX / 2;
  int status = 0;
  // A lost game ends a run; the next run starts a new game in the same data folder.
  for (int game = 0; backend.Played() < rounds && status == 0; ++game) {
    options.seed = static_cast<std::uint64_t>(seed + game);
    backend.NextGame();
    status = RunApp(options, &backend);
  }
  std::filesystem::remove_all(pattern);
  return status;
}
