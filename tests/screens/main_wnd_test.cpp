// The main screen on the game's own package: the level list, picking a level, the tabs and
// the first-screen flow.
#include "ui/main_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"
#include "tests/support/interface_util.h"
#include "tests/support/test_util.h"
#include "ui/continue_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui/global_wnd.h"
#include "ui/off_line_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_effects.h"

namespace {

using testsupport::Click;

class MainWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
    UIBase::offxy = {320, 568};
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    MyData::Links() = ProfileLinks::Defaults();
    MyData::SUM_LV = 1000;
    MyData::_GameModel = GameModel::Level;
    ScreenLinks& links = ScreenLinks::inst();
    links = ScreenLinks::Defaults();
    links.NowSeconds = [this] { return now; };
    links.OpenWnd = [this](std::string_view name, int, int) {
      opened.emplace_back(name);
      return std::unique_ptr<UIBase>();
    };
    links.AddBallOnReward = [this] { opened.emplace_back("AddBallOnReward"); };
  }
  void TearDown() override {
    main.reset();  // and the game screen it made
    MyData::Links() = ProfileLinks::Defaults();
    MyData::SUM_LV = 1000;
    gui::GRoot::inst().Reset();
    profile.reset();
    ScreenLinks::inst() = ScreenLinks::Defaults();
    GameWnd::links = {};
    gui::UIPackage::RemoveAllPackages();
  }

  // A player who has started before, last `away` seconds ago.
  void Returning(long long away, int openMaxLv = 1) {
    engine::SettingsStore& store = engine::SettingsStore::inst();
    store.SetInt("ISFirst", 1);
    store.SetInt("LastTime", static_cast<int>(now - away));
    store.SetInt("_LV", openMaxLv);
  }
  void Open() {
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    main = std::make_unique<MainWnd>();
  }
  static void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.016f) gui::GRoot::inst().Advance(0.016f);
  }
  // The rendered list item that shows `level`, or null when it is not in view.
  gui::GObject* ItemOf(int level) const {
    gui::GList* list = main->lv_list;
    for (int i = 0; i < list->numChildren(); ++i) {
      gui::GObject* item = list->GetChildAt(i);
      if (item->data() == level) return item;
    }
    return nullptr;
  }

  long long now = 1'700'000'000;
  std::vector<std::string> opened;
  std::unique_ptr<MyData> profile;
  std::unique_ptr<MainWnd> main;
  LvData data{"/nonexistent", ""};
};

TEST_F(MainWndTest, ListScrollsToTheCurrentLevelAndLockedLevelsDoNothing) {
  Returning(100, 12);
  Open();
  EXPECT_EQ(main->lv_list->numItems(), 1000);
  Run(MainWnd::kScrollSeconds + 0.1f);
  gui::GObject* current = ItemOf(12);
  gui::GObject* locked = ItemOf(13);
  gui::GObject* done = ItemOf(11);
  ASSERT_NE(current, nullptr) << "the current level is in view at start";
  ASSERT_NE(locked, nullptr);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(current->AsCom()->GetController("lvType")->selectedIndex(), 2);
  EXPECT_EQ(locked->AsCom()->GetController("lv")->selectedIndex(), 4);
  EXPECT_EQ(done->AsCom()->GetController("lvType")->selectedIndex(), 1);
  EXPECT_EQ(current->text(), "12");

  Click(locked);
  EXPECT_EQ(GameWnd::inst, nullptr);
  EXPECT_TRUE(main->Wnd->visible());
  Click(current);
  ASSERT_NE(GameWnd::inst, nullptr);
  EXPECT_EQ(profile->_Level, 12);
  EXPECT_TRUE(main->GameShown());
  EXPECT_FALSE(main->Wnd->visible());
  ASSERT_TRUE(GameWnd::inst->IsOpen());
  EXPECT_TRUE(GameWnd::inst->Wnd->visible());
  // Leaving the game gives the main screen back; the game screen is kept.
  GameWnd* kept = GameWnd::inst;
  main->BackFromGame();
  EXPECT_TRUE(main->Wnd->visible());
  EXPECT_FALSE(kept->Wnd->visible());
  Click(ItemOf(11));
  EXPECT_EQ(GameWnd::inst, kept);
  // A new level count while the game is shown leaves the list alone until the player is back.
  MyData::UpdateSUMLV(520);
  EXPECT_EQ(main->lv_list->numItems(), 1000);
  main->BackFromGame();
  EXPECT_EQ(main->lv_list->numItems(), 520);
  MyData::UpdateSUMLV(600);  // on the main screen: at once
  EXPECT_EQ(main->lv_list->numItems(), 600);
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

TEST_F(MainWndTest, FirstRunStartsLevelOneAfterOneSecondAndNothingElse) {
  Open();
  Run(0.9f);
  EXPECT_EQ(GameWnd::inst, nullptr);
  Run(0.2f);
  ASSERT_NE(GameWnd::inst, nullptr);
  EXPECT_EQ(profile->_Level, 1);
  EXPECT_TRUE(opened.empty()) << "no offline reward or daily offer on a first run";
  EXPECT_EQ(engine::SettingsStore::inst().GetInt("LastTime", 0), now);
}

// The last start is kept in 64 bits: past 2038 an absence is measured as before, a value that
// an older game wrapped below zero reads as the moment it was, and a last start stored under
// a clock set far forward counts as yesterday (one error line) instead of blocking the reward
// until that date.
TEST_F(MainWndTest, TheLastStartIsMeasuredPast2038AndNeverFromTheFuture) {
  const long long past2038 = 2'200'000'000LL;
  const struct {
    long long now, stored;
    const char* first;  // what the start opens first
    int errors;
    long long storedAfter;
  } cases[] = {
      {past2038, past2038 - 100, "AddBallOnReward", 0, past2038},
      {past2038, past2038 - 259'201, "OffLineWnd", 0, past2038},
      {past2038, past2038 - 100 - 4294967296LL, "AddBallOnReward", 0, past2038},
      {1'700'000'000, 1'700'000'000 + 3600, "AddBallOnReward", 0, 1'700'003'600},
      {1'700'000'000, 1'700'000'000 + 40 * 86400LL, "AddBallOnReward", 1,
       1'700'000'000 + 40 * 86400LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    now = c.now;
    Returning(0);
    engine::SettingsStore::inst().SetInt64("LastTime", c.stored);
    testsupport::ErrorLines errors;
    Open();
    Run(0.6f);
    EXPECT_EQ(opened, std::vector<std::string>{c.first});
    EXPECT_EQ(static_cast<int>(errors.lines.size()), c.errors);
    EXPECT_EQ(engine::SettingsStore::inst().GetInt64("LastTime", 0), c.storedAfter);
    main.reset();
    opened.clear();
  }
  // After the clock set far forward was corrected, absences run on the corrected clock.
  const long long corrected = now;
  now += 259'201;
  Open();
  Run(0.6f);
  EXPECT_EQ(opened, std::vector<std::string>{"OffLineWnd"});
  main.reset();
  opened.clear();
  engine::SettingsStore::inst().DeleteKey(OffLineWnd::kDueKey);
  now = corrected + 40 * 86400LL + 60;  // the clock reaches the stored start: no absence
  Open();
  Run(0.6f);
  EXPECT_EQ(opened, std::vector<std::string>{"AddBallOnReward"});
  EXPECT_FALSE(engine::SettingsStore::inst().HasKey(MainWnd::kBehindKey));
}

TEST_F(MainWndTest, OfflineRewardOnlyAfterMoreThanThreeDays) {
  Returning(259'200);
  Open();
  Run(0.6f);
  EXPECT_EQ(opened, std::vector<std::string>{"AddBallOnReward"});
  main.reset();
  opened.clear();
  Returning(259'201);
  Open();
  Run(0.6f);
  EXPECT_EQ(opened, std::vector<std::string>{"OffLineWnd"});
}

TEST_F(MainWndTest, AnOfflineRewardNotClaimedBeforeAKillIsOfferedAgainAndOnlyThen) {
  Returning(4 * 86'400);
  Open();
  EXPECT_EQ(opened, std::vector<std::string>{"OffLineWnd"});
  for (const char* expected : {"OffLineWnd", "AddBallOnReward"}) {
    main.reset();  // killed with the window open; the second time after the claim
    opened.clear();
    now += 60;
    Open();
    Run(0.6f);
    EXPECT_EQ(opened, std::vector<std::string>{expected});
    engine::SettingsStore::inst().SetInt(OffLineWnd::kDueKey, 0);  // what the claim stores
  }
}

TEST_F(MainWndTest, AClockSetBackAndRightAgainIsNoAbsence) {
  Returning(10);
  const long long right = now;
  now -= 10 * 86'400;  // the player sets the date back
  Open();
  Run(0.6f);
  main.reset();
  opened.clear();
  now = right + 60;  // and right again a minute later
  Open();
  Run(0.6f);
  EXPECT_EQ(opened, std::vector<std::string>{"AddBallOnReward"});
}

TEST_F(MainWndTest, SettingsTabPressedTwiceOpensTheSettingsOnce) {
  Returning(10);
  Open();
  opened.clear();
  Click(main->setting_btn);
  Click(main->setting_btn);
  EXPECT_EQ(opened, std::vector<std::string>{"SettingWnd"});
  Click(main->_HOME_Btn);
  Click(main->setting_btn);
  EXPECT_EQ(opened.size(), 2u);
}

// A tab pressed while the task window is open shows its own window, which stays: the task
// window's way back home is only for when it is closed by itself.
TEST_F(MainWndTest, ATabPressedOverTheTaskWindowKeepsItsOwnWindow) {
  Returning(10);
  ScreenLinks::inst().OpenWnd = ScreenLinks::Defaults().OpenWnd;
  ScreenLinks::inst().OpenShop = ScreenLinks::Defaults().OpenShop;
  Open();
  struct Case {
    const char* tab;
    gui::GButton* MainWnd::*button;
    std::unique_ptr<UIBase> MainWnd::*window;
    int page;
  };
  const Case cases[] = {{"settings", &MainWnd::setting_btn, &MainWnd::_SettingWnd, 3},
                        {"shop", &MainWnd::Shop_Coin_Btn, &MainWnd::shopWnd, 2},
                        {"tasks again", &MainWnd::task_btn, &MainWnd::taskWnd, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Click(main->task_btn);
    Run(1.0f);
    ASSERT_TRUE(main->taskWnd && main->taskWnd->IsOpen());
    Click(main.get()->*c.button);
    Run(1.0f);  // the task window's close effect and what follows it
    const std::unique_ptr<UIBase>& shown = main.get()->*c.window;
    EXPECT_TRUE(shown && shown->IsOpen());
    EXPECT_EQ(main->_PageModelIndex, c.page);
    Click(main->_HOME_Btn);
    Run(1.0f);
  }
  // Closed by itself, the task window leads home.
  Click(main->task_btn);
  Run(1.0f);
  main->taskWnd->Close();
  Run(1.0f);
  EXPECT_FALSE(main->taskWnd->IsOpen());
  EXPECT_EQ(main->_PageModelIndex, 0);
}

// The achievement tip's way in: the task window on its achievements, the tab mark under the
// tasks tab (not the shop's), and a second call while it shows does nothing.
TEST_F(MainWndTest, TheAchievementsFromTheTipMarkTheTasksTab) {
  Returning(10);
  Open();
  Click(main->setting_btn);
  opened.clear();
  main->OnCJ();
  main->OnCJ();
  EXPECT_EQ(opened, std::vector<std::string>{"TaskWnd"});
  gui::GObject* mark = main->Wnd->GetChild("tabSel");
  ASSERT_NE(mark, nullptr);
  const float centre = mark->x() + mark->width() / 2;
  EXPECT_GT(centre, main->task_btn->x());
  EXPECT_LT(centre, main->task_btn->x() + main->task_btn->width());
}

// Back from a game the coin overlay is still over the main screen, so that a window closed
// there later (which takes the overlay off the top layer) leaves the star and coin counters
// in view.
TEST_F(MainWndTest, TheCountersStayOverTheMainScreenAfterAGame) {
  Returning(100);
  Open();
  GlobalWnd overlay;
  main->LvClick(1);
  main->BackFromGame();
  gui::GRoot& root = gui::GRoot::inst();
  EXPECT_GT(root.GetChildIndex(overlay.Wnd), root.GetChildIndex(main->Wnd));
}

TEST_F(MainWndTest, EndlessButtonStartsTheEndlessModeThroughLevelOne) {
  Returning(10, 40);
  Open();
  MainWnd::OnClassic();
  ASSERT_NE(GameWnd::inst, nullptr);
  EXPECT_EQ(MyData::_GameModel, GameModel::EndLess);
  EXPECT_EQ(profile->_Level, 1);
  EXPECT_EQ(GameWnd::inst->_BallNum(), 1);
  EXPECT_FALSE(main->Wnd->visible());
}

TEST_F(MainWndTest, ContinueResultAndQuestionFindTheirNamesInBothModes) {
  Returning(10);
  profile = std::make_unique<MyData>(0.0);
  profile->_Start();
  GameWnd game;
  profile->_Star2 = 10;
  profile->_Star3 = 20;
  profile->_Lv_Score = 30;  // three stars, so that every star button is asked for
  ScreenLinks::inst().GetPreScore = [] { return 900; };
  ScreenLinks::inst().GetRank = [] { return 4; };
  for (GameModel mode : {GameModel::Level, GameModel::EndLess}) {
    MyData::_GameModel = mode;
    {
      ContinueWnd offer(1);
      GameOverWnd result(1);
      Run(GameOverWnd::kInitDelay + 1.0f);
    }
    FixWnd one(nullptr, "?", false);
    FixWnd two(nullptr, "?", true);
  }
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty()) << gui::UIPackage::MissingNames().front();
}

}  // namespace

TEST_F(MainWndTest, TabsPlayTheScreensOneFireflyEffectAtThePressedTab) {
  Returning(10);
  Open();
  UiEffects& effects = UiEffects::inst();
  effects.Clear();
  for (gui::GButton* tab : {main->task_btn, main->_HOME_Btn, main->setting_btn}) {
    SCOPED_TRACE(tab->name());
    Click(tab);
    const UiEffect* fly = effects.Find(main->_EffectFly);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->kind, PoolType::Effect_firefly);
    const engine::Vector2 centre =
        main->Wnd->GlobalToLocal(tab->LocalToGlobal({tab->width() / 2, tab->height() / 2}));
    EXPECT_NEAR(fly->pos.x, centre.x, 0.5f);
    EXPECT_NEAR(fly->pos.y, centre.y, 0.5f);
    EXPECT_EQ(effects.InUse(), 1) << "the same effect plays again";
  }
  main.reset();
  EXPECT_EQ(effects.InUse(), 0);
}
