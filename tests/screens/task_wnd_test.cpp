// The task and achievement window on the game's own package: claims pay once and survive a
// restart during the coin flight, claim-all takes five, the achievement rows, the lock text,
// the "go" buttons over the game, the red mark after closing, and a scrolled list that
// allocates nothing per frame.
#include "ui/task_wnd.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_interface.h"
#include "ui/shop_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// `target` is the progress needed for the claim and `daily` is 1 for a task of the daily tab. The
// description stays unset; tests that read it fill it in themselves.
TaskData Task(int id, TaskType type, int target, int daily, int reward) {
  TaskData d;
  d._ID = id;
  d._Name = "炸弹";
  d.bType = type;
  d.IntParams = target;
  d.IsDaily = daily;
  d.Reward = reward;
  d._UICoexist = true;
  return d;
}

class TaskWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    TaskMgr::links = {};
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
  }
  // The window goes before the manager whose tasks it lists, and the manager before the profile.
  // Links, held windows and coin flights are shared by the program, so they are put back here
  // rather than left to the next test.
  void TearDown() override {
    wnd.reset();
    TaskWnd::DropHeld();
    ShopWnd::DropHeld();
    gui::GRoot::inst().Reset();
    UIUtils::ForgetFlights();
    mgr.reset();
    profile.reset();
    ScreenLinks::inst() = ScreenLinks::Defaults();
    testsupport::UnloadPackages();
  }
  void Start(std::vector<TaskData> defs) {
    // The copy is kept because the manager takes the list over; the restart test builds a second
    // manager from it.
    defs_ = defs;
    // make_unique would build the new manager while the old one still lived, and the old one's
    // destructor would then run last. Resetting first keeps the two apart.
    mgr.reset();
    mgr = std::make_unique<TaskMgr>(std::move(defs));
  }
  // Progress of task `id` set to v.
  void Set(int id, int v) {
    // An id that no task has changes nothing, so a mistyped id shows up only in the checks that
    // follow.
    for (const TaskData& d : mgr->_Data()) {
      if (d._ID == id) mgr->AddParams(d, mgr->GetStatus(id), v, true);
    }
  }
  void Seconds(float s) {
    // Goes in frames of 16 ms instead of one jump, so timers and transitions run as they do in
    // play. The last frame may overshoot: 0.1 s takes 7 frames, which is 0.112 s.
    for (float t = 0; t < s; t += 0.016f) gui::GRoot::inst().Advance(0.016f);
  }
  gui::GComponent* ItemAt(int i) const { return wnd->List()->GetChildAt(i)->AsCom(); }
  static int Status(gui::GComponent* item) {
    // Page 1 is a task that is complete and can be claimed, as the claim test checks before it
    // clicks.
    return item->GetController("status")->selectedIndex();
  }
  long long Coins() const { return profile->_Coin(); }

  std::vector<TaskData> defs_;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<TaskMgr> mgr;
  std::unique_ptr<TaskWnd> wnd;
};

TEST_F(TaskWndTest, AClaimPaysOnceAndIsStoredBeforeTheCoinLands) {
  Start({Task(1, TaskType::FsBall, 5, 0, 40)});
  Set(1, 5);
  const long long before = Coins();
  wnd = std::make_unique<TaskWnd>(0, 0);
  gui::GComponent* item = ItemAt(0);
  ASSERT_EQ(Status(item), 1);
  gui::GObject* claim = item->GetChild("ClaimBtn");
  Click(claim);
  Click(claim);  // a double click while the coin is still flying
  // 40 and not 80: the reward is booked by the first click, before the coin lands, and the second
  // click finds the task already claimed.
  EXPECT_EQ(Coins(), before + 40);

  // Killed now, mid-flight: a fresh start reads the coins and the claim together.
  MyData restarted(0.0);
  // A second profile and manager are built beside the living ones, so they can know of the payment
  // only through what has been stored.
  restarted._Start();
  EXPECT_EQ(restarted._Coin(), before + 40);
  TaskMgr again(defs_);
  EXPECT_TRUE(again.GetStatus(1)._Claimed);
  // Claim answers the amount paid, so 0 means that the claim read back from the store blocks a
  // second payment after the restart.
  EXPECT_EQ(again.Claim(again._Data()[0]), 0);

  Seconds(3.0f);  // the coin lands, the item hides, the list is shown again without it
  EXPECT_EQ(Coins(), before + 40);
  EXPECT_EQ(wnd->List()->numChildren(), 0);
}

TEST_F(TaskWndTest, ClaimAllTakesTheFirstFiveAndLeavesTheRest) {
  std::vector<TaskData> defs;
  for (int i = 0; i < 7; ++i) defs.push_back(Task(10 + i, TaskType::FsBall, 1 + i, 1, 10));
  Start(defs);
  // The targets run from 1 to 7, so a progress of 100 completes all seven, each worth 10 coins.
  for (int i = 0; i < 7; ++i) Set(10 + i, 100);
  const long long before = Coins();
  wnd = std::make_unique<TaskWnd>(0, TaskWnd::kDailyTab);
  ASSERT_EQ(wnd->GetAllClaimNum(), 7);
  EXPECT_EQ(wnd->Wnd->GetChild("allnum")->text(), "7/7");
  Click(wnd->Wnd->GetChild("claimAllBtn"));
  Seconds(0.1f);  // three of the five are due by now
  // Claim-all books its rewards one after another, unlike the single claim, which pays at the
  // click. After 0.112 s three have been paid, 3 * 10 = 30.
  EXPECT_EQ(Coins(), before + 30);
  Seconds(3.0f);
  EXPECT_EQ(Coins(), before + 50);
  // Five of seven were taken, so two remain and the button stays enabled for another press. That
  // one takes both and brings the total to 50 + 20 = 70.
  EXPECT_EQ(wnd->GetAllClaimNum(), 2);
  EXPECT_EQ(wnd->Wnd->GetChild("allnum")->text(), "2/2");
  EXPECT_TRUE(wnd->Wnd->GetChild("claimAllBtn")->enabled());
  Click(wnd->Wnd->GetChild("claimAllBtn"));
  Seconds(3.0f);
  EXPECT_EQ(Coins(), before + 70);
  EXPECT_FALSE(wnd->Wnd->GetChild("claimAllBtn")->enabled()) << "nothing left to claim";
}

TEST_F(TaskWndTest, AchievementRowsCountCompleteTiersAndShowTheNextTarget) {
  struct Case {
    int progress, light, max, value;
    double barMax, barValue;  // what the row's bar shows
  };
  // With tiers at 10 and 50, a progress of 20 lights one tier and aims at 50; 3 lights none and
  // aims at 10. At 60 both are lit and no target is left: the unit holds INT_MAX for maximum and
  // value, while the bar shows the last tier as full, 50 of 50.
  for (const Case c : {Case{20, 1, 50, 20, 50, 20}, Case{60, 2, INT_MAX, INT_MAX, 50, 50},
                       Case{3, 0, 10, 3, 10, 3}}) {
    // A daily task of the same kind is no tier and no target of the row: it starts again
    // tomorrow.
    Start({Task(1, TaskType::AtkBox, 10, 0, 10), Task(2, TaskType::AtkBox, 50, 0, 20),
           Task(3, TaskType::FsBall, 1, 0, 5), Task(4, TaskType::UpLv, 1, 0, 5),
           Task(5, TaskType::AtkBox, 8, 1, 10)});
    // Set reaches a single id, so each task of the kind gets the progress itself, the daily one
    // included. If that one counted, a progress of 20 would light two tiers, and at 3 the next
    // target would be 8 instead of 10.
    Set(1, c.progress);
    Set(2, c.progress);
    Set(5, c.progress);
    wnd = std::make_unique<TaskWnd>(0, TaskWnd::kAchievementTab);
    const std::vector<ChengjiuUnit>& rows = wnd->Achievements().Units();
    ASSERT_EQ(rows.size(), 2u) << "UpLv has no achievement";
    // The order of the rows is not assumed. There are exactly two, so if the first is not AtkBox
    // the second must be.
    const ChengjiuUnit* atk = rows[0]._Type == TaskType::AtkBox ? &rows[0] : &rows[1];
    EXPECT_EQ(atk->_Light, c.light) << c.progress;
    EXPECT_EQ(atk->_MaxValue, c.max) << c.progress;
    EXPECT_EQ(atk->_Value, c.value) << c.progress;
    gui::GList* list = wnd->Wnd->GetList("chengjiulist");
    ASSERT_NE(list, nullptr);
    const int row = atk == &rows[0] ? 0 : 1;
    gui::GProgressBar* bar = list->GetChildAt(row)->AsCom()->GetProgress("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->max(), c.barMax) << c.progress;
    EXPECT_EQ(bar->value(), c.barValue) << c.progress;
    // The window is closed off here because the next case replaces the manager in Start.
    wnd.reset();
  }
}

TEST_F(TaskWndTest, TheShareAndChallengeTasksReadInEveryLanguage) {
  // In Chinese the share task's title is its own name: it must still get its description.
  TaskData share = Task(1, TaskType::Share, 5, 0, 10);
  share._Name = "分享";
  share._Desc = "Share {0} game";
  TaskData challenge = Task(2, TaskType::Pass10Lv, 3, 0, 10);
  challenge._Name = "挑战";
  challenge._Desc = "Complete {0} levels";
  Start({share, challenge});
  for (const char* language : {"English", "ChineseSimplified", "ChineseTraditional"}) {
    ASSERT_TRUE(LanguageSetting::UseForRun(language));
    wnd = std::make_unique<TaskWnd>(0, 0);
    ASSERT_EQ(wnd->List()->numChildren(), 2);
    for (int i = 0; i < 2; ++i) {
      // An item carries its index into Listed() as its data, which finds the task behind a row
      // whatever order the list is shown in.
      const TaskData& t = *wnd->Listed()[ItemAt(i)->data()];
      std::string want = ScreenText("TaskDesc_" + std::to_string(static_cast<int>(t.bType)));
      // A text without "{0}" fails the test here: find answers npos and replace throws
      // std::out_of_range.
      want.replace(want.find("{0}"), 3, std::to_string(t.IntParams));
      EXPECT_EQ(ItemAt(i)->GetChild("desc")->text(), want) << language << " " << t._Name;
      EXPECT_EQ(ItemAt(i)->GetChild("title")->text(), ScreenText(t._ID == 1 ? "Share" : "PlayNow"))
          << language;
    }
    wnd.reset();
  }
  // The language is a setting of the whole program, so it is put back for the tests that follow.
  LanguageSetting::UseForRun("English");
}

// Every task of the game's task file and every achievement, in every language: the title
// and the description fit their row's fields, and an achievement's title the tip that
// announces it, nothing cut short or running below.
TEST_F(TaskWndTest, EveryTaskAndAchievementTextFitsItsRowInEveryLanguage) {
  const std::vector<TaskData> defs =
      TaskMgr::LoadDefinitions(std::string(NINEFOLD_SOURCE_DIR) + "/assets");
  ASSERT_FALSE(defs.empty());
  std::unique_ptr<gui::GObject> taskRow = gui::UIPackage::CreateObject("Game", "TaskItem");
  std::unique_ptr<gui::GObject> achievementRow =
      gui::UIPackage::CreateObject("Game", "ChengJiuItem");
  std::unique_ptr<gui::GObject> tip = gui::UIPackage::CreateObject("Game", "TipWnd");
  ASSERT_NE(taskRow, nullptr);
  ASSERT_NE(achievementRow, nullptr);
  ASSERT_NE(tip, nullptr);
  gui::GComponent* tipButton = tip->AsCom()->GetCom("tips");
  ASSERT_NE(tipButton, nullptr);
  // An ASSERT inside a lambda leaves only the lambda, which is why it returns nothing. A missing
  // field is reported for that one text and the loops go on to the others.
  auto fits = [](gui::GObject* field, const std::string& text, const std::string& where) {
    ASSERT_NE(field, nullptr) << where;
    gui::GTextField* t = field->AsTextField();
    ASSERT_NE(t, nullptr) << where;
    t->SetText(text);
    auto* native = static_cast<PangoLayout*>(t->layout().NativeLayout());
    // Pango answers true only if the text was really shortened, not merely because the field
    // allows it. Text that wraps instead of being shortened is caught by the height check, which
    // leaves 2 units of play for rounding.
    EXPECT_FALSE(pango_layout_is_ellipsized(native)) << "cut: " << where << ": " << text;
    EXPECT_LE(t->textSize().height, t->height() + 2.0f) << "overflows: " << where << ": " << text;
  };
  for (std::string_view language : LanguageSetting::Lge) {
    ASSERT_TRUE(LanguageSetting::UseForRun(language));
    const std::string in = " in " + std::string(language);
    for (const TaskData& d : defs) {
      std::string desc = ScreenText("TaskDesc_" + std::to_string(static_cast<int>(d.bType)));
      // A description without a number in it is measured as it stands.
      if (const std::size_t at = desc.find("{0}"); at != std::string::npos) {
        desc.replace(at, 3, std::to_string(d.IntParams));
      }
      fits(taskRow->AsCom()->GetChild("title"), ScreenText(TaskMgr::TitleKey(d)),
           "task " + std::to_string(d._ID) + " title" + in);
      fits(taskRow->AsCom()->GetChild("desc"), desc,
           "task " + std::to_string(d._ID) + " desc" + in);
    }
    // Walks the numbers behind TaskType and skips those without an achievement name. A named kind
    // numbered above 40 is not measured until this bound is raised.
    for (int kind = 0; kind <= 40; ++kind) {
      const auto type = static_cast<TaskType>(kind);
      if (!ChengJiuWnd::HasName(type)) continue;
      fits(achievementRow->AsCom()->GetChild("title"), ChengJiuWnd::Name(type),
           "achievement " + std::to_string(kind) + in);
      fits(tipButton->GetChild("title"), ChengJiuWnd::Name(type),
           "tip of achievement " + std::to_string(kind) + in);
    }
  }
  LanguageSetting::UseForRun("English");
}

TEST_F(TaskWndTest, ATaskLockedByLevelShowsTheLockTextAndAMissingTitleItsOwnWords) {
  TaskData locked = Task(1, TaskType::FsBall, 5, 0, 10);
  // The fresh profile is below level 50, so the row shows the level needed, in red, in place of
  // the task's description.
  locked.DownLv = 50;
  TaskData unknown = Task(2, TaskType::FsBall, 5, 0, 10);
  // No translation exists for this name, so the row falls back to the name and description of the
  // definition itself.
  unknown._Name = "无名";
  unknown._Desc = "raw description";
  Start({locked, unknown});
  wnd = std::make_unique<TaskWnd>(0, 0);
  ASSERT_EQ(wnd->List()->numChildren(), 2);
  for (int i = 0; i < 2; ++i) {
    const std::string desc = ItemAt(i)->GetChild("desc")->text();
    if (wnd->Listed()[ItemAt(i)->data()]->_ID == 1) {
      EXPECT_NE(desc.find("[color=#ff0000]"), std::string::npos) << desc;
      EXPECT_NE(desc.find("50"), std::string::npos) << desc;
    } else {
      EXPECT_EQ(desc, "raw description");
      EXPECT_EQ(ItemAt(i)->GetChild("title")->text(), "无名");
    }
  }
}

TEST_F(TaskWndTest, GoOnASkinTaskOverTheGameOpensTheShopOnTheSkinPage) {
  GameWnd game;
  game.OpenWindow();
  Start({Task(1, TaskType::HaveBall, 5, 0, 10), Task(2, TaskType::LookAds, 5, 0, 10)});
  // Each task kind leads to its own shop page: HaveBall to the skins, LookAds to the free coins.
  // Checking both shows that the page follows the task and is not a fixed one.
  for (const auto& [id, page] : {std::pair{1, ShopWnd::kSkinsPage}, {2, ShopWnd::kFreeCoinsPage}}) {
    wnd = std::make_unique<TaskWnd>(3, 0);
    EXPECT_EQ(wnd->Wnd->GetController("Model")->selectedIndex(), 1);
    for (int i = 0; i < wnd->List()->numChildren(); ++i) {
      if (wnd->Listed()[ItemAt(i)->data()]->_ID == id) Click(ItemAt(i)->GetChild("StartBtn"));
    }
    // The window may still be playing its closing animation after the click, so closing counts as
    // closed.
    EXPECT_FALSE(wnd->IsOpen() && !wnd->IsClosing());
    ASSERT_NE(ShopWnd::_inst, nullptr);
    EXPECT_EQ(ShopWnd::_inst->Page(), page);
    // The held shop is dropped so that the next pass finds the instance opened by its own click
    // and not this one.
    ShopWnd::DropHeld();
    wnd.reset();
  }
}

TEST_F(TaskWndTest, ClosingCountsTheRedMarkAgain) {
  Start({Task(1, TaskType::FsBall, 5, 0, 10)});
  Set(1, 5);
  ASSERT_TRUE(TaskMgr::_IsRed);
  wnd = std::make_unique<TaskWnd>(0, 0);
  Click(ItemAt(0)->GetChild("ClaimBtn"));
  // Closed straight after the click, with no time for the coin to land: the new count has to rest
  // on the claim itself, not on the end of the flight.
  wnd->Close();
  EXPECT_FALSE(TaskMgr::_IsRed);
  EXPECT_EQ(TaskMgr::_RedNum, 0);
}

TEST_F(TaskWndTest, AScrolledTaskListAllocatesNothingPerFrameOnceWarm) {
  std::vector<TaskData> defs;
  for (int i = 0; i < 24; ++i) defs.push_back(Task(100 + i, TaskType::FsBall, 5 + i, 0, 10));
  Start(defs);
  wnd = std::make_unique<TaskWnd>(0, 0);
  // If the list fitted its view there would be nothing to scroll, and the count at the end would
  // prove nothing.
  ASSERT_GT(wnd->List()->contentLength(), wnd->List()->height());
  auto canvas = engine::Canvas::Create(640, 1136);
  gui::GRoot& root = gui::GRoot::inst();
  float pos = 0;
  auto frame = [&] {
    // The position climbs by 37 to 1517 and then returns to 0, a round of 42 frames. The 120
    // warm-up frames make more than two rounds, so the measured frames visit only positions
    // already drawn once.
    pos = pos > 1500 ? 0 : pos + 37;
    wnd->List()->SetScrollPos(pos);
    // The same 16 ms go to the window in milliseconds and to the root in seconds.
    wnd->Update(16);
    root.Advance(0.016f);
    root.Draw(*canvas);
  };
  for (int i = 0; i < 120; ++i) frame();  // every item slid in and was drawn
  // Counting starts here, after the warm-up, so what is allocated once on first showing and
  // drawing an item is left out.
  testsupport::AllocationScope scope;
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
