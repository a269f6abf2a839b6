// The task model over a settings store: the shipped task file, broken definitions and broken
// stored progress, progress kept across a restart, the daily reset at the local day's change
// (also with the clock set back and forth), the red mark and the completion notice, claims,
// the task shown on the game screen and the free-tool timers of the gift tasks.
#include "progress/task_mgr.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "gui/ui_package.h"
#include "progress/cheng_jiu_data.h"
#include "progress/device_clock.h"
#include "tests/support/test_util.h"

namespace {

using testsupport::LocalNoon;

// The defaults make a permanent task that pays 10. The fixed name matters for titles: the game
// screen test below supplies a text for "TaskTitle_炸弹", the key built from it.
TaskData Task(int id, TaskType type, int target, int daily = 0, int reward = 10) {
  TaskData d;
  d._ID = id;
  d._Name = "炸弹";
  d.bType = type;
  d.IntParams = target;
  d.IsDaily = daily;
  d.Reward = reward;
  return d;
}

// Each test gets an empty in-memory store, a clock it can set and fresh links, which are global
// state the manager works with. Tests build the manager with Start, report play through the static
// calls of TaskMgr, and run frames so that checks, picks and storing take place.
class Tasks : public ::testing::Test {
 protected:
  Tasks() {
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    SetDay(2026, 12, 5);
    TaskMgr::links = {};
    TaskMgr::links.ShowTip = [this](int, TaskType type) { notices.push_back(type); };
  }
  // The order matters: the manager goes first, while its links and clock are still in place, since
  // the member itself would be destroyed only after this body. The link and the clock function
  // both capture this fixture, so leaving either set would let a later call reach a dead object.
  ~Tasks() override {
    mgr.reset();
    TaskMgr::links = {};
    DeviceClock::Set({});
  }
  void SetDay(int y, int m, int d) {
    // Noon leaves twelve hours to either midnight, so the few seconds a test runs cannot change
    // the day by themselves.
    now = LocalNoon(y, m, d);
    // The function reads the member at each call, so later steps of `now` are seen without setting
    // the clock again.
    DeviceClock::Set([this] { return now; });
  }
  void Start(std::vector<TaskData> defs) {
    // Ends the old manager before the new one is built, as a real restart does; the assignment
    // alone would construct the new one while the old still lived.
    mgr.reset();
    mgr = std::make_unique<TaskMgr>(std::move(defs));
  }
  // Frames of game time, one second each.
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) {
      // Device clock and game time advance together, because day changes follow the first and the
      // periodic checks follow the second.
      ++now;
      mgr->FrameUpdate(1.0);
    }
  }
  int Progress(int id) { return mgr->GetStatus(id)._Parms; }

  std::int64_t now = 0;
  std::unique_ptr<TaskMgr> mgr;
  std::vector<TaskType> notices;
};

TEST_F(Tasks, TheShippedFileIsSoundAndEveryTextItNamesExists) {
  testsupport::ErrorLines errors;
  const std::vector<TaskData> tasks = TaskMgr::LoadDefinitions(NINEFOLD_SOURCE_DIR "/assets");
  // The streamed front() is evaluated only when the expectation fails, so it is not reached on an
  // empty list.
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
  ASSERT_FALSE(tasks.empty());
  gui::UIPackage::SetAssetRoot(NINEFOLD_SOURCE_DIR "/assets/ui");
  const gui::UIPackage* pkg = gui::UIPackage::AddPackage("Game");
  ASSERT_NE(pkg, nullptr);
  // A set, so that a repeated id counts once and a size of 2 proves that both gift tasks are
  // present.
  std::set<int> dailyGifts;
  for (const TaskData& d : tasks) {
    SCOPED_TRACE(d._ID);
    if (d._ID == TaskMgr::kGiftTask1 || d._ID == TaskMgr::kGiftTask2) {
      EXPECT_EQ(d.IsDaily, 1);
      dailyGifts.insert(d._ID);
    }
    // Two names have fixed text keys of their own; the others are looked up by prefix and name.
    const std::string title = d._Name == "分享"   ? "Share"
                              : d._Name == "挑战" ? "PlayNow"
                                                  : "TaskTitle_" + d._Name;
    EXPECT_FALSE(pkg->GetString(title, "English").empty()) << title;
    // The key holds the numeric value of the kind, so renumbering TaskType means renaming these
    // texts too.
    const std::string desc = "TaskDesc_" + std::to_string(static_cast<int>(d.bType));
    EXPECT_FALSE(pkg->GetString(desc, "English").empty()) << desc;
    if (d.bType == TaskType::Pass10Lv) {
      EXPECT_EQ(d.Reward, d.IntParams);
    }
  }
  EXPECT_EQ(dailyGifts.size(), 2u);
}

TEST_F(Tasks, BrokenDefinitionsAreRefusedWithOneLineAndTheSoundOnesKept) {
  const std::string good = R"({"_ID":1,"_Name":"炸弹","bType":"BomTip","IntParams":5})";
  struct Case {
    std::string text;
    std::size_t kept;
    std::string says;
  };
  // The sound entry leaves out Reward and IsDaily, which shows that they are optional. A repeated
  // id costs the second entry, not the first, and the last case has two bad entries (a bare number
  // and one without an id) that must share a single line.
  const std::vector<Case> cases = {
      {"not json", 0, "not JSON"},
      {R"([1,2])", 0, "\"tasks\""},
      {R"({"tasks":{}})", 0, "\"tasks\""},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":"Flying","IntParams":1}]})", 1, "kind"},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":99,"IntParams":1}]})", 1, "kind"},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":"Share","IntParams":-3}]})", 1, "IntParams"},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":"Share","IntParams":0}]})", 1, "IntParams"},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":"Share","Reward":-1}]})", 1, "Reward"},
      {R"({"tasks":[)" + good + R"(,{"_ID":2,"bType":"Share","IntParams":"5"}]})", 1, "type"},
      {R"({"tasks":[)" + good + "," + good + "]}", 1, "repeated"},
      {R"({"tasks":[)" + good + R"(,7,{"bType":"Share"}]})", 1, "2 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::vector<TaskData> tasks = ReadTaskDefinitions(c.text, error);
    EXPECT_EQ(tasks.size(), c.kept);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // The refused entries have other kinds, so this shows that the survivor is the sound one.
    if (c.kept == 1) {
      EXPECT_EQ(tasks[0].bType, TaskType::BomTip);
    }
  }
}

TEST_F(Tasks, BrokenStoredProgressIsRefusedWithOneLineAndTheSoundRecordsKept) {
  const std::string rec = R"({"_ID":0,"_Parms":4,"_Sum":0,"_Claimed":false,"_Time":5})";
  struct Case {
    std::string stored;
    int kept;  // progress of task 1 read back
  };
  // Keys and values are paired by position. Text that is unusable as a whole gives 0, while one
  // bad key or record costs just that entry and task 1 still reads its 4.
  const std::vector<Case> cases = {
      {"{{{", 0},
      {R"({"keys":[1]})", 0},
      {R"({"keys":[1,2],"values":[)" + rec + R"(,{"_Parms":-2}]})", 4},
      {R"({"keys":[1,2],"values":[)" + rec +
           R"(,{"_ID":0,"_Parms":-2,"_Sum":0,"_Claimed":false,"_Time":5}]})",
       4},
      {R"({"keys":["x",1],"values":[)" + rec + "," + rec + "]}", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::SettingsStore::inst().SetString("Task", c.stored);
    // Subscribed before Start, because the stored text is read while the manager is being built.
    testsupport::ErrorLines errors;
    Start({Task(1, TaskType::BomTip, 10), Task(2, TaskType::Share, 10)});
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(Progress(1), c.kept);
    EXPECT_EQ(Progress(2), 0);
    // Play goes on and is stored again.
    TaskMgr::UseTip(TaskType::Share);
    // One frame is enough to store the new progress, replacing the broken text, so the restart
    // below reads back 1.
    Seconds(1);
    mgr.reset();
    Start({Task(1, TaskType::BomTip, 10), Task(2, TaskType::Share, 10)});
    EXPECT_EQ(Progress(2), 1);
  }
}

TEST_F(Tasks, ProgressIsStoredByTheEndOfTheFrameAndReadBackAfterARestart) {
  testsupport::TempDir dir;
  // A file instead of the in-memory store, so that a second store can open the same data.
  engine::SettingsStore::SetInstance(engine::SettingsStore::Open(dir.File("settings.db")));
  const std::vector<TaskData> defs = {Task(1, TaskType::FsBall, 100), Task(2, TaskType::Online, 60),
                                      Task(3, TaskType::OnlineTime, 30, 1)};
  Start(defs);
  for (int i = 0; i < 7; ++i) TaskMgr::ComleteFsBall();
  TaskMgr::ComleteOnline(5);
  // The manager is still alive when the file is read below, so the data must come from this frame
  // and not from its destruction.
  mgr->FrameUpdate(0.016);
  // What a process killed now leaves behind: another reader of the same file sees it all.
  {
    auto other = engine::SettingsStore::Open(dir.File("settings.db"));
    const std::string stored = other->GetString("Task");
    EXPECT_NE(stored.find(R"("_Parms":7)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("_Parms":5)"), std::string::npos) << stored;
  }
  // A restart keeps it; the online time of the run starts at 0 again.
  mgr.reset();
  Start(defs);
  EXPECT_EQ(Progress(1), 7);
  EXPECT_EQ(Progress(2), 5);
  EXPECT_EQ(Progress(3), 0);
}

TEST_F(Tasks, TheDayChangeResetsDailyTasksOnceAlsoWhenTheClockGoesBackAndForth) {
  const std::vector<TaskData> defs = {Task(1, TaskType::DownBall, 5, 1),
                                      Task(2, TaskType::DownBall, 50, 0)};
  Start(defs);
  Seconds(11);  // the first check after start
  auto drop = [](int n) {
    for (int i = 0; i < n; ++i) TaskMgr::UseTip(TaskType::DownBall);
  };
  drop(5);
  ASSERT_EQ(Progress(1), 5);

  SetDay(2026, 12, 6);
  Seconds(1);
  EXPECT_EQ(Progress(1), 0) << "a new day starts the daily task again";
  EXPECT_EQ(Progress(2), 5) << "permanent progress stays";
  drop(2);

  SetDay(2026, 12, 5);  // the clock set back a day
  Seconds(1);
  // A step back is not a new day, so the 2 made on the 6th stay.
  EXPECT_EQ(Progress(1), 2);
  drop(1);
  SetDay(2026, 12, 6);  // and forward again to the day already played
  Seconds(1);
  // Had the step back made the 5th the remembered day, returning to the 6th would have counted as
  // a change and cleared these 3.
  EXPECT_EQ(Progress(1), 3);

  // A restart on the same day neither resets again nor brings the old day back.
  mgr.reset();
  Start(defs);
  Seconds(11);
  EXPECT_EQ(Progress(1), 3);

  // The same day of the next month is another day.
  SetDay(2027, 1, 6);
  Seconds(1);
  EXPECT_EQ(Progress(1), 0);
  // 5 + 2 + 1 drops over the whole test, untouched by either reset.
  EXPECT_EQ(Progress(2), 8);
}

// Progress made on a new day before any frame noticed the change (at a start, or in the
// second the day turns) belongs to the new day: the reset comes first, then the count.
TEST_F(Tasks, ProgressOnANewDayCountsForThatDayFromItsFirstMoment) {
  const std::vector<TaskData> defs = {Task(1, TaskType::DownBall, 5, 1),
                                      Task(2, TaskType::DownBall, 50, 0)};
  Start(defs);
  Seconds(11);
  for (int i = 0; i < 4; ++i) TaskMgr::UseTip(TaskType::DownBall);
  mgr->Save();
  // A restart on the next day: a drop before the start's first checks.
  SetDay(2026, 12, 6);
  Start(defs);
  TaskMgr::UseTip(TaskType::DownBall);
  Seconds(11);
  EXPECT_EQ(Progress(1), 1);
  EXPECT_EQ(Progress(2), 5);
  // The day turning while the game runs, the drop in the same second.
  SetDay(2026, 12, 7);
  TaskMgr::UseTip(TaskType::DownBall);
  Seconds(1);
  EXPECT_EQ(Progress(1), 1);
  EXPECT_EQ(Progress(2), 6);
}

// A day stored under a clock set far forward counts as yesterday once, with one error line:
// the daily tasks start again today and not again on this day. A day past the calendar the
// stored number holds (year 300000) is its last day.
TEST_F(Tasks, AStoredDayFarAheadCountsAsYesterdayOnce) {
  const std::vector<TaskData> defs = {Task(1, TaskType::DownBall, 5, 1)};
  const struct {
    std::int32_t storedDay;
    std::int64_t now;  // 0: noon of 5 December 2026
    int progressAfter;
    int errors;
  } cases[] = {
      {20990101, 0, 0, 1},
      {20261206, 0, 4, 0},  // a day ahead: the clock set back a little,
                            // nothing given
      {20261205, 0, 4, 0},
      {20261204, 0, 0, 0},
      {20261205, 9'500'000'000'000LL, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedDay);
    mgr.reset();
    if (c.now != 0) {
      now = c.now;
    } else {
      SetDay(2026, 12, 5);
    }
    engine::SettingsStore& store = engine::SettingsStore::inst();
    store.SetInt("TaskDay", c.storedDay);
    store.SetString("Task", R"({"keys":[1],"values":[{"_ID":1,"_Parms":4,"_Sum":0,)"
                            R"("_Claimed":false,"_Time":5}]})");
    testsupport::ErrorLines errors;
    Start(defs);
    Seconds(11);
    EXPECT_EQ(Progress(1), c.progressAfter);
    TaskMgr::UseTip(TaskType::DownBall);
    // A restart on the same day neither resets again nor says it again.
    Start(defs);
    Seconds(11);
    EXPECT_EQ(Progress(1), c.progressAfter + 1);
    EXPECT_EQ(static_cast<int>(errors.lines.size()), c.errors);
    const DeviceClock::LocalDay lastHeld{214748, 12, 31};
    EXPECT_LE(store.GetInt("TaskDay", 0), lastHeld.Ordinal());
  }
}

TEST_F(Tasks, ProgressStoredWithoutItsDayIsJudgedByTheDayOfTheMonth) {
  // A store written before the last day was kept: task 1 advanced on the 5th, task 2 on the 4th.
  engine::SettingsStore::inst().SetString(
      "Task", R"({"keys":[1,2],"values":[{"_ID":0,"_Parms":3,"_Sum":0,"_Claimed":false,"_Time":5},)"
              R"({"_ID":0,"_Parms":3,"_Sum":0,"_Claimed":true,"_Time":4}]})");
  // The clock stands on the 5th and the store holds no last day, so each record's _Time decides:
  // task 1 matches and keeps its 3, task 2 with 4 is reset along with its claim.
  Start({Task(1, TaskType::DownBall, 5, 1), Task(2, TaskType::Share, 5, 1)});
  Seconds(11);
  EXPECT_EQ(Progress(1), 3);
  EXPECT_EQ(Progress(2), 0);
  EXPECT_FALSE(mgr->GetStatus(2)._Claimed);
}

TEST_F(Tasks, TheRedMarkCountsClaimableTasksAndTheNoticeComesOnlyOnTheExactTarget) {
  TaskData stars = Task(1, TaskType::DayPass3Star, 3, 1);
  Start({stars, Task(2, TaskType::BomTip, 2), Task(3, TaskType::TaoTaoTip, 1),
         Task(4, TaskType::DownBall, 1, 1)});
  TaskMgr::Complete3Star(2);
  EXPECT_FALSE(TaskMgr::_IsRed);
  TaskMgr::Complete3Star(3);  // 5 of 3: past the target in one step
  EXPECT_TRUE(TaskMgr::_IsRed);
  EXPECT_TRUE(notices.empty());
  TaskMgr::UseTip(TaskType::BomTip);
  TaskMgr::UseTip(TaskType::BomTip);  // exactly 2 of 2
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], TaskType::BomTip);
  mgr->CheckRed();
  EXPECT_EQ(TaskMgr::_RedNum, 2);
  EXPECT_EQ(mgr->Claim(mgr->_Data()[1]), 10);
  EXPECT_EQ(mgr->Claim(mgr->_Data()[1]), 0) << "claimed once";
  mgr->CheckRed();
  EXPECT_EQ(TaskMgr::_RedNum, 1);
  // A daily task on its exact target raises the red mark but no achievement notice.
  TaskMgr::UseTip(TaskType::DownBall);
  EXPECT_EQ(notices.size(), 1u);
  mgr->CheckRed();
  EXPECT_EQ(TaskMgr::_RedNum, 2);
}

TEST_F(Tasks, ALevelStepTaskPaysWholeStepsAndKeepsTheRest) {
  Start({Task(1, TaskType::Pass10Lv, 10, 0, 10)});
  for (int i = 0; i < 23; ++i) TaskMgr::CompleteLv(false, false, false, false, false, "");
  // 23 levels hold two whole steps of 10, which pay 20 and leave 3. The task stays unclaimed so
  // that it can pay again.
  EXPECT_EQ(mgr->Claim(mgr->_Data()[0]), 20);
  EXPECT_EQ(Progress(1), 3);
  EXPECT_FALSE(mgr->GetStatus(1)._Claimed);
}

TEST_F(Tasks, TheGameScreenShowsThePermanentTaskNearestItsTarget) {
  TaskData first = Task(1, TaskType::BomTip, 10);
  TaskData later = Task(2, TaskType::BomTip, 100);  // same kind, listed after the first
  TaskData share = Task(3, TaskType::Share, 4);
  share._Name = "分享";
  // Complete after one drop, so it would win the pick if daily tasks took part.
  TaskData daily = Task(4, TaskType::DownBall, 1, 1);
  TaskMgr::links.Text = [](std::string_view key) {
    return key == "TaskTitle_炸弹" ? std::string("Bomb") : std::string();
  };
  Start({first, later, share, daily});
  TaskMgr::UseTip(TaskType::DownBall);
  // Gives 3 of 10 for the first task and 3 of 100 for the later one; with the single share at 1 of
  // 4, the first leads by 0.3 to 0.25.
  for (int i = 0; i < 3; ++i) TaskMgr::UseTip(TaskType::BomTip);
  TaskMgr::OnShare();
  Seconds(11);  // the first pick, 10 s after start
  ASSERT_NE(TaskMgr::_FirstTask, nullptr);
  EXPECT_EQ(TaskMgr::_FirstTask->_ID, 1);
  EXPECT_EQ(mgr->GetTitle(), "Bomb 3/10");
  TaskMgr::UseTip(TaskType::BomTip);
  // The title follows the progress at once, without waiting for a new pick.
  EXPECT_EQ(mgr->GetTitle(), "Bomb 4/10");
  TaskMgr::OnShare();  // 2 of 4 beats 4 of 10 at the next pick, 30 s later
  Seconds(30);
  // Thirty more frames still show the old pick; the thirty-first changes it, as 2/4 is ahead of
  // 4/10.
  EXPECT_EQ(TaskMgr::_FirstTask->_ID, 1);
  Seconds(1);
  EXPECT_EQ(TaskMgr::_FirstTask->_ID, 3);
  EXPECT_EQ(mgr->GetTitle(), "分享 2/4") << "the key stands in for a missing title";
}

TEST_F(Tasks, ClaimingAGiftTaskGivesFreeToolsForTheNextGamesWhileItsTimersRun) {
  int refreshed = 0;
  TaskMgr::links.FreeToolsChanged = [&refreshed] { ++refreshed; };
  Start({Task(TaskMgr::kGiftTask1, TaskType::FsBall, 1, 1),
         Task(TaskMgr::kGiftTask2, TaskType::AtkBox, 1, 1)});
  TaskMgr::ComleteFsBall();
  TaskMgr::ComleteAtkBox();
  mgr->Claim(mgr->_Data()[1]);
  EXPECT_EQ(refreshed, 1);
  // Turns the running timers into the tool counts of the next game, so it is called before each
  // reading of them.
  TaskMgr::UpdateEvenDay();
  EXPECT_EQ(TaskMgr::_AddBallNum, 1);
  EXPECT_EQ(TaskMgr::_BomNum, 1);
  EXPECT_EQ(TaskMgr::_BomOneNum, 0);
  EXPECT_EQ(TaskMgr::_TaoTaoNum, 0);
  mgr->Claim(mgr->_Data()[0]);
  // Passed straight to the manager while `now` stands still: the timers run on game time, not on
  // the device clock. A one-hour timer has ended after exactly 3600 seconds.
  mgr->FrameUpdate(3600.0);  // an hour later only the two-hour bomb is left
  TaskMgr::UpdateEvenDay();
  EXPECT_EQ(TaskMgr::_AddBallNum, 0);
  EXPECT_EQ(TaskMgr::_BomOneNum, 0);
  EXPECT_EQ(TaskMgr::_BomNum, 1);
}

// The hours a gift task gave are kept on the device clock: a restart takes up what is left
// (never more than they gave, also with the clock set back), and they end on time.
TEST_F(Tasks, GiftToolHoursOutliveTheProgramOnTheDeviceClock) {
  const std::vector<TaskData> defs = {Task(TaskMgr::kGiftTask1, TaskType::FsBall, 1, 1),
                                      Task(TaskMgr::kGiftTask2, TaskType::AtkBox, 1, 1)};
  Start(defs);
  TaskMgr::ComleteFsBall();
  TaskMgr::ComleteAtkBox();
  const std::int64_t claimed = now;
  mgr->Claim(mgr->_Data()[0]);
  mgr->Claim(mgr->_Data()[1]);
  struct Case {
    const char* name;
    std::int64_t later;  // device seconds from the claim to the restart
    double row, balls, bomb;
  };
  for (const Case& c : {Case{"half an hour later", 1800, 1800, 1800, 5400},
                        Case{"ninety minutes later", 5400, 0, 0, 1800},
                        Case{"clock set back a day", -86400, 3600, 3600, 7200},
                        Case{"the next day", 86400, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    now = claimed + c.later;
    Start(defs);
    EXPECT_EQ(TaskMgr::_TimeEventDay1, c.row);
    EXPECT_EQ(TaskMgr::_TimeEventDay2, c.balls);
    EXPECT_EQ(TaskMgr::_TimeEventDay3, c.bomb);
    TaskMgr::UpdateEvenDay();
    EXPECT_EQ(TaskMgr::_BomOneNum, c.row > 0 ? 1 : 0);
    EXPECT_EQ(TaskMgr::_BomNum, c.bomb > 0 ? 1 : 0);
  }
}

TEST(TaskTimerText, WholeSecondsAsHoursMinutesSeconds) {
  const std::vector<std::pair<double, std::string>> cases = {
      {36000, "10:00:00"}, {59.9, "00:00:59"}, {-4, "00:00:00"}, {3599, "00:59:59"}};
  for (const auto& [seconds, text] : cases) {
    // No clamped time equals -1, so the first call has to write. Even -4, shown as 0, counts as a
    // change; 59.9 is cut to 59, not rounded.
    int old = -1;
    std::string out;
    EXPECT_TRUE(TaskMgr::GetTime(seconds, old, out));
    EXPECT_EQ(out, text);
    EXPECT_FALSE(TaskMgr::GetTime(seconds, old, out)) << "unchanged seconds write nothing";
  }
}

TEST(ChengJiu, TheLevelAchievementsAreReportedInTheirRanges) {
  engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
  std::vector<std::string> reported;
  ChengJiuData::SetAchievement = [&reported](const std::string& id, double percent) {
    EXPECT_EQ(percent, 100.0);
    reported.push_back(id);
  };
  // Levels 5 and 10 lie just outside or beyond the range that holds 6, and 1005 is past the one
  // that holds 1003; these must report nothing, though the level is still stored.
  const std::vector<std::pair<int, std::string>> cases = {
      {5, ""},
      {6, ChengJiuData::firstLevelAchievement},
      {10, ""},
      {1003, ChengJiuData::secondLevelAchievement},
      {1005, ""}};
  for (const auto& [lv, id] : cases) {
    reported.clear();
    ChengJiuData::UpdateLv(lv);
    EXPECT_EQ(ChengJiuData::GetLv(), lv);
    EXPECT_EQ(engine::SettingsStore::inst().GetInt("_LV", 0), lv);
    EXPECT_EQ(reported, id.empty() ? std::vector<std::string>{} : std::vector<std::string>{id})
        << lv;
  }
  // The hook captures the local list by reference and is static, so it must be cleared before the
  // list goes.
  ChengJiuData::SetAchievement = nullptr;
}

}  // namespace
