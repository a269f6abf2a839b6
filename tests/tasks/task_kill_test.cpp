// Task progress is not lost to a killed process: the endless game played by the bot, killed at
// random moments, leaves stored progress that never goes back and always reads whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/json.h"
#include "engine/settings_store.h"
#include "progress/task_mgr.h"
#include "tests/support/spawn.h"
#include "tests/support/test_util.h"

namespace {

// Progress of the stored task `id`, or -1 when the stored text holds none (or is broken).
int StoredProgress(const std::string& db, int id) {
  if (!std::filesystem::exists(db)) return -1;
  auto store = engine::SettingsStore::Open(db);
  std::optional<engine::Json> doc = engine::ParseJson(store->GetString("Task"));
  if (!doc || !doc->is_object() || !doc->contains("keys")) return -1;
  const engine::Json& keys = (*doc)["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == id) return (*doc)["values"][i]["_Parms"].get<int>();
  }
  return -1;
}

TEST(TaskProgressKill, KilledAtRandomMomentsTheCountedProgressStays) {
  const std::string binary = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";
  ASSERT_TRUE(std::filesystem::exists(binary)) << "build the program first: " << binary;
  testsupport::TempDir dir;
  const std::string db = dir.File("settings.db");
  const std::string out = dir.File("out.txt");
  // The first permanent task of the shipped file that counts launches.
  int shots = -1;
  for (const TaskData& d : TaskMgr::LoadDefinitions(NINEFOLD_SOURCE_DIR "/assets")) {
    if (d.bType == TaskType::FsBall && d.IsDaily == 0 && shots < 0) shots = d._ID;
  }
  ASSERT_GE(shots, 0);
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> lifeMs(200, 900);
  int last = 0;
  int status = 0;
  for (int run = 0; run < 5; ++run) {
    const pid_t pid =
        testsupport::Spawn({binary, "--headless", "--endless", "--autoplay", "--data-dir",
                            dir.Path(), "--seed", std::to_string(run), "--max-ticks", "1000000"},
                           out);
    ASSERT_GT(pid, 0);
    if (run == 0) {
      // The first run lives until a launch has been stored, however slow the machine (a
      // sanitizer build on a busy one can take seconds to start), so that later kills have
      // stored progress to keep.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (StoredProgress(db, shots) <= 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    const int now = StoredProgress(db, shots);
    if (now >= 0 || last > 0) {
      EXPECT_GE(now, last) << run;
    }
    last = std::max(last, now);
  }
  EXPECT_GT(last, 0) << "no launch was ever stored";
}

}  // namespace
