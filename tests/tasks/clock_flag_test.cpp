// The device clock from the command line: --now starts it where a day change can be tried,
// and a later run a day on starts the daily tasks again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/settings_store.h"
#include "progress/device_clock.h"
#include "progress/task_mgr.h"
#include "tests/support/test_util.h"

namespace {

const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

// Runs the program headless past the task manager's first check (10 s of game time).
int RunAt(const testsupport::TempDir& data, std::int64_t now) {
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kProgram +
                              " --headless --max-ticks 700 --data-dir " + data.Path() + " --now " +
                              std::to_string(now) + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(ClockFlag, ARunADayLaterStartsTheDailyTasksAgain) {
  int daily = -1;
  for (const TaskData& d : TaskMgr::LoadDefinitions(NINEFOLD_SOURCE_DIR "/assets")) {
    if (d.IsDaily == 1 && daily < 0) daily = d._ID;
  }
  ASSERT_GE(daily, 0);
  testsupport::TempDir data;
  // Local noon of 24 December 2026, whatever the machine's time zone.
  std::tm noon{};
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 24;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const std::int64_t day1 = static_cast<std::int64_t>(std::mktime(&noon));
  ASSERT_EQ(RunAt(data, day1), 0);
  const std::string db = data.File("settings.db");
  {
    auto store = engine::SettingsStore::Open(db);
    EXPECT_EQ(store->GetInt("TaskDay", 0), DeviceClock::LocalDayOf(day1).Ordinal());
    // Progress made that day.
    const int mday = DeviceClock::LocalDayOf(day1).dayOfMonth;
    store->SetString("Task", R"({"keys":[)" + std::to_string(daily) +
                                 R"(],"values":[{"_ID":0,"_Parms":2,"_Sum":0,"_Claimed":true,)" +
                                 R"("_Time":)" + std::to_string(mday) + "}]}");
  }
  ASSERT_EQ(RunAt(data, day1 + 3600), 0);  // the same day: kept
  {
    auto store = engine::SettingsStore::Open(db);
    EXPECT_NE(store->GetString("Task").find(R"("_Parms":2,"_Sum":0,"_Claimed":true)"),
              std::string::npos);
  }
  ASSERT_EQ(RunAt(data, day1 + 86400), 0);  // the next day: started again
  auto store = engine::SettingsStore::Open(db);
  EXPECT_EQ(store->GetInt("TaskDay", 0), DeviceClock::LocalDayOf(day1 + 86400).Ordinal());
  const std::string stored = store->GetString("Task");
  EXPECT_NE(stored.find(R"("_Parms":0,"_Sum":0,"_Claimed":false)"), std::string::npos) << stored;
}

}  // namespace
