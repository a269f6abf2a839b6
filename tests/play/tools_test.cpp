// The tools on the game screen, driven headless as the buttons drive them: the order of
// payment, a tool bought once for a double click or a click while it cannot work, the undo
// that puts back the round's start exactly and only once, the drop, more balls, the free-tool
// badge, the golden aim's renewal, and a round with every tool that allocates nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "board/buff_block.h"
#include "progress/serialization.h"
#include "progress/task_mgr.h"
#include "tests/play/play_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_wnd_test_access.h"
#include "tests/support/test_util.h"

namespace playtest {
namespace {

const Vector2 kUp{0.15f, -1.0f};

class Tools : public PlayFixture {
 protected:
  Tools() {
    TaskMgr::_BomNum = TaskMgr::_BomOneNum = TaskMgr::_AddBallNum = TaskMgr::_TaoTaoNum = 0;
    TaskMgr::_TimeEventDay1 = TaskMgr::_TimeEventDay2 = TaskMgr::_TimeEventDay3 = 0;
    // Level 4 and on: the board moves down after each round.
    const LvUnit unit = LevelFromText({
        ". 40 . 40 . 40 . 40 .",
        "30 . 30 . 30 . 30 . 30",
        ". 20 . 20 . 20 . 20 .",
        "10 . 10 . 10 . 10 . 10",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    });
    SetLevels({unit, unit, unit, unit}, {12, 12, 12, 12});
    profile->Set_OpenMaxLevel(4);
    // The shop the game asks for.
    GameWnd::links.openShop = [](int entry, int page) { shopAsked.push_back({entry, page}); };
    // No tools in stock unless a test gives some.
    for (const auto set : {&MyData::SetBomNum, &MyData::SetAddBallNum, &MyData::SetOneLineNum,
                           &MyData::SetTaotaoNum}) {
      (profile.get()->*set)(0);
    }
  }
  ~Tools() override {
    TaskMgr::_BomNum = TaskMgr::_AddBallNum = 0;
    GameWnd::links.openShop = nullptr;
    shopAsked.clear();
  }
  static inline std::vector<std::pair<int, int>> shopAsked;

  // FNV-1a over every block (tile, kind, hit points), the balls, the launch point and score.
  std::uint64_t Hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
      for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
      }
    };
    for (BlockBase* block : wnd->blocks.blocks_list) {
      const HPBlock* hp = BlockMgr::AsHP(block);
      mix(block->index);
      mix(static_cast<int>(block->_Type()));
      mix(hp != nullptr ? hp->HP() : -1);
    }
    std::int32_t x = 0, y = 0;
    const Vector2 launch = wnd->LaunchPoint();
    std::memcpy(&x, &launch.x, 4);
    std::memcpy(&y, &launch.y, 4);
    mix(x);
    mix(y);
    mix(wnd->_BallNum());
    mix(profile->_Lv_Score);
    return h;
  }
  int HpSum() const {
    int sum = 0;
    for (BlockBase* block : wnd->blocks.blocks_list) {
      if (const HPBlock* hp = BlockMgr::AsHP(block)) sum += hp->HP();
    }
    return sum;
  }
  // Runs past a tool button's wait for a second click.
  void PastCooldown() { Ticks(GameWnd::kToolCooldownMs / 16 + 1); }
  // Runs until the balls fly, some have hit and none has landed yet.
  void IntoFlight() {
    Shoot(kUp);
    Ticks(40);
    ASSERT_FALSE(wnd->CanCtl());
  }
};

// The stock of one tool: [free, owned], and what the tool changes on the board.
struct ToolCase {
  const char* name;
  void (GameWnd::*use)();
  int* free;
  int (MyData::*owned)() const;
  void (MyData::*setOwned)(int);
  int price;
};

const ToolCase kToolCases[] = {
    {"screen bomb", &GameWnd::ScreenBom, &TaskMgr::_BomNum, &MyData::BomNum, &MyData::SetBomNum,
     MyData::BOM_COIN},
    {"more balls", &GameWnd::MoreBall, &TaskMgr::_AddBallNum, &MyData::AddBallNum,
     &MyData::SetAddBallNum, MyData::ADDBALLNUM_COIN},
    {"clear one row", &GameWnd::ZhaOneLine, &TaskMgr::_BomOneNum, &MyData::OneLineNum,
     &MyData::SetOneLineNum, MyData::ZhAYIHAN_COIN},
    {"shield", &GameWnd::TanTan, &TaskMgr::_TaoTaoNum, &MyData::TaotaoNum, &MyData::SetTaotaoNum,
     MyData::TANTAN_COIN},
};

TEST_F(Tools, EachToolIsPaidFreeThenOwnedThenCoinsAndWithoutCoinsNothingIsUsed) {
  for (const ToolCase& c : kToolCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StartLevel(4));
    *c.free = 1;
    (profile.get()->*c.setOwned)(1);
    profile->Set_Coin(c.price + 5);
    auto use = [&] {
      (wnd.get()->*c.use)();
      PastCooldown();
    };
    use();
    EXPECT_EQ(*c.free, 0);
    EXPECT_EQ((profile.get()->*c.owned)(), 1);
    use();
    EXPECT_EQ((profile.get()->*c.owned)(), 0);
    EXPECT_EQ(profile->_Coin(), c.price + 5);
    use();
    EXPECT_EQ(profile->_Coin(), 5);
    // Nothing left to pay with: the shop would open; nothing is used and nothing changes.
    const std::uint64_t before = Hash();
    (wnd.get()->*c.use)();
    PastCooldown();
    EXPECT_EQ(Hash(), before);
    EXPECT_EQ(profile->_Coin(), 5);
    EXPECT_EQ(shopAsked, (std::vector<std::pair<int, int>>{{3, 0}}));
    shopAsked.clear();
    // Without a shop the player reads why nothing happened.
    GameWnd::links.openShop = nullptr;
    (wnd.get()->*c.use)();
    EXPECT_TRUE(GameWndTestAccess::toolTip(*wnd).visible);
    EXPECT_EQ(GameWndTestAccess::toolTip(*wnd).text, "NoCoins");
    EXPECT_EQ(profile->_Coin(), 5);
    GameWnd::links.openShop = [](int entry, int page) { shopAsked.push_back({entry, page}); };
  }
}

TEST_F(Tools, ADoubleClickOrAClickWhileTheToolCannotWorkChargesNothingExtra) {
  ASSERT_TRUE(StartLevel(4));
  profile->Set_Coin(1000);
  // Two clicks in one tick, and a third a few ticks later: one bomb, one charge.
  const int hp = HpSum();
  wnd->ScreenBom();
  wnd->ScreenBom();
  Ticks(3);
  wnd->ScreenBom();
  EXPECT_EQ(profile->_Coin(), 1000 - MyData::BOM_COIN);
  EXPECT_LT(HpSum(), hp);
  const int once = HpSum();
  // While the balls fly, none of the four works or costs anything.
  IntoFlight();
  const int coins = profile->_Coin();
  const int flying = HpSum();
  for (const ToolCase& c : kToolCases) (wnd.get()->*c.use)();
  EXPECT_EQ(profile->_Coin(), coins);
  EXPECT_LE(HpSum(), flying);
  EXPECT_LT(once, hp);
  // The tick in which the round ends takes the click as the next wait's, paid once.
  while (!wnd->CanCtl()) Tick();
  wnd->ScreenBom();
  wnd->ScreenBom();
  EXPECT_EQ(profile->_Coin(), coins - MyData::BOM_COIN);
}

TEST_F(Tools, AClearedBoardWaitingForItsResultTakesNoTool) {
  SetLevels({LevelFromText({". . . . 1 . . . ."}), LevelFromText({". . . . 1 . . . ."}),
             LevelFromText({". . . . 1 . . . ."}), LevelFromText({". . . . 1 . . . ."})},
            {3, 3, 3, 3});
  ASSERT_TRUE(StartLevel(4));
  profile->Set_Coin(1000);
  wnd->ScreenBom();  // a third of 1, rounded up: the board is cleared
  ASSERT_TRUE(wnd->IsGameOver());
  for (const ToolCase& c : kToolCases) (wnd.get()->*c.use)();
  EXPECT_EQ(profile->_Coin(), 1000 - MyData::BOM_COIN);
}

TEST_F(Tools, UndoPutsBackTheRoundsStartExactlyAndOnlyOnce) {
  ASSERT_TRUE(StartLevel(4));
  profile->Set_Coin(250);
  ASSERT_TRUE(Round(kUp));  // the launch point has moved off the middle
  const std::uint64_t start = Hash();
  const Vector2 launchPoint = wnd->LaunchPoint();
  const int score = profile->_Lv_Score;
  const int balls = wnd->_BallNum();
  const int broken = wnd->BrokenBoxes();
  Shoot(kUp);
  while (wnd->BrokenBoxes() == broken && !wnd->CanCtl()) Tick();
  ASSERT_FALSE(wnd->CanCtl()) << "the shot destroyed nothing before the round ended";
  ASSERT_NE(Hash(), start);
  wnd->PreGroup();
  EXPECT_EQ(profile->_Coin(), 250 - MyData::BACK_COIN);
  wnd->PreGroup();  // a second undo of the same round
  EXPECT_EQ(profile->_Coin(), 250 - MyData::BACK_COIN);
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_EQ(Hash(), start);
  EXPECT_EQ(wnd->LaunchPoint().x, launchPoint.x);
  EXPECT_EQ(wnd->LaunchPoint().y, launchPoint.y);
  EXPECT_EQ(profile->_Lv_Score, score);
  EXPECT_EQ(wnd->_BallNum(), balls);
  EXPECT_EQ(wnd->Rounds(), 1) << "an undone round is not counted";
  // The next round can be undone again, and a click while aiming does nothing.
  wnd->PreGroup();
  EXPECT_EQ(profile->_Coin(), 150);
  IntoFlight();
  wnd->PreGroup();
  EXPECT_EQ(profile->_Coin(), 50);
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_EQ(Hash(), start);
}

TEST_F(Tools, UndoWithoutEnoughCoinsChangesNothing) {
  ASSERT_TRUE(StartLevel(4));
  profile->Set_Coin(MyData::BACK_COIN - 1);
  IntoFlight();
  wnd->PreGroup();
  EXPECT_EQ(profile->_Coin(), MyData::BACK_COIN - 1);
  EXPECT_FALSE(GameWndTestAccess::IsPre(*wnd));
  EXPECT_EQ(shopAsked.size(), 1u);
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_EQ(wnd->Rounds(), 1);
}

TEST_F(Tools, DroppingTheBallsWorksOncePerRoundAndEndsTheRound) {
  ASSERT_TRUE(StartLevel(4));
  // Shielded balls too: called down, they land instead of bouncing back up.
  TaskMgr::_TaoTaoNum = 1;
  wnd->TanTan();
  PastCooldown();
  wnd->Over();  // nothing in flight yet
  EXPECT_FALSE(GameWndTestAccess::_OnClickOver(*wnd));
  IntoFlight();
  wnd->Over();
  EXPECT_TRUE(GameWndTestAccess::_OnClickOver(*wnd));
  const int pause = GameWndTestAccess::dropPauseMs(*wnd);
  EXPECT_GT(pause, 0);
  PastCooldown();
  wnd->Over();  // the second click of the round
  EXPECT_LE(GameWndTestAccess::dropPauseMs(*wnd), pause);
  EXPECT_TRUE(RunUntilAiming(200)) << "the called-down balls land";
  EXPECT_FALSE(GameWndTestAccess::_OnClickOver(*wnd));
  EXPECT_EQ(wnd->Rounds(), 1);
}

TEST_F(Tools, MoreBallsLaunchWithTheNextShotAndGoAfterTheRound) {
  ASSERT_TRUE(StartLevel(4));
  profile->SetAddBallNum(1);
  const int balls = wnd->_BallNum();
  wnd->MoreBall();
  EXPECT_EQ(wnd->_BallNum(), balls + 50);
  Shoot(kUp);
  Ticks(60);
  EXPECT_EQ(wnd->_ballmgr.balls.size() + wnd->_ballmgr._LastNum(),
            static_cast<std::size_t>(balls + 50));
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_EQ(wnd->_BallNum(), balls);
}

TEST_F(Tools, TheFreeToolBadgeShowsWhatIsFreeToday) {
  struct Case {
    double rowClear, moreBalls, bomb;  // seconds left on the three timers
    int page;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {100, 0, 0, 1}, {0, 100, 100, 2}, {0, 0, 100, 0}, {100, 100, 100, 3}};
  for (const Case& c : cases) {
    TaskMgr::_TimeEventDay1 = c.rowClear;
    TaskMgr::_TimeEventDay2 = c.moreBalls;
    TaskMgr::_TimeEventDay3 = c.bomb;
    wnd->SetSendTool();
    EXPECT_EQ(GameWndTestAccess::sendToolPage(*wnd), c.page)
        << c.rowClear << " " << c.moreBalls << " " << c.bomb;
  }
  // A free row clear shows on its button as free, and is taken before the owned ones.
  EXPECT_EQ(GameWndTestAccess::items(*wnd, 2).page, 3);
  EXPECT_EQ(GameWndTestAccess::items(*wnd, 2).title, "x1");
  EXPECT_EQ(GameWndTestAccess::items(*wnd, 3).page, 1) << "the shield is never free";
}

TEST_F(Tools, GoldenAimsThatRunOutAreRenewedForCoinsWhenThePlayerAskedForIt) {
  ASSERT_TRUE(StartLevel(4));
  MyData::Set_OpenTargetBtn(true);
  MyData::Set_OpenTarget(1);
  profile->Set_Coin(MyData::BuyHJY);
  ASSERT_TRUE(Round(kUp));
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  EXPECT_EQ(profile->_Coin(), 0);
  // Without the coins the renewal switches itself off.
  MyData::Set_OpenTarget(1);
  ASSERT_TRUE(Round(kUp));
  EXPECT_EQ(MyData::_OpenTarget(), 0);
  EXPECT_FALSE(MyData::_OpenTargetBtn());
}

TEST_F(Tools, AnEndlessGameKilledRightAfterABombKeepsThePaymentAndTheBombedBoardTogether) {
  testsupport::TempDir dir;
  const std::string db = dir.File("settings.db");
  const std::string expected = dir.File("hp.txt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::SettingsStore::SetInstance(engine::SettingsStore::Open(db));
    MyData::_GameModel = GameModel::EndLess;
    MyData profile(0.0);
    profile._Start();
    profile.Set_Coin(500);
    profile.SetBomNum(0);
    wnd->SelectLv(1);
    RunUntilAiming();
    Round(kUp);  // past the new game's first row, so that the board is saved
    // The numbers the saved board holds, before and after the bomb.
    auto saved = [this] {
      int sum = 0;
      for (BlockBase* b : wnd->blocks.blocks_list) {
        if (b->index >= BlockMgr::_Bom2Line &&
            LevelCodes::TakesNumber(static_cast<int>(b->_Type()))) {
          sum += b->GetCfgNum();
        }
      }
      return std::to_string(sum);
    };
    const std::string before = saved();
    wnd->ScreenBom();
    testsupport::WriteBytes(expected, before + " " + saved());
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game did not get as far as the bomb";
  auto store = engine::SettingsStore::Open(db);
  EXPECT_EQ(store->GetInt("Coin", -1), 500 - MyData::BOM_COIN);
  auto nums = Serialization<int>::FromJson(store->GetString("BlockNumArr"));
  ASSERT_TRUE(nums.has_value());
  int stored = 0;
  for (int n : nums->target) stored += n;
  const std::string sums = testsupport::ReadBytes(expected);
  const std::string before = sums.substr(0, sums.find(' '));
  EXPECT_EQ(std::to_string(stored), sums.substr(sums.find(' ') + 1));
  EXPECT_NE(std::to_string(stored), before) << "the bomb changed nothing saved";
}

TEST_F(Tools, AWarmRoundUsingEveryToolAllocatesNothingInTheTick) {
  // The shipped tasks count every tool, launch and brick of the round.
  TaskMgr tasks(TaskMgr::LoadDefinitions(NINEFOLD_SOURCE_DIR "/assets"));
  ASSERT_FALSE(tasks._Data().empty());
  ASSERT_TRUE(StartLevel(4));
  profile->Set_Coin(100000);
  // Warm: every tool once, and a round.
  for (const ToolCase& c : kToolCases) {
    (wnd.get()->*c.use)();
    PastCooldown();
  }
  IntoFlight();
  wnd->Over();
  ASSERT_TRUE(RunUntilAiming());
  for (const ToolCase& c : kToolCases) *c.free = 1;

  testsupport::AllocationScope scope;
  for (const ToolCase& c : kToolCases) {
    (wnd.get()->*c.use)();
    PastCooldown();
  }
  Shoot(kUp);
  Ticks(30);
  wnd->PreGroup();
  Ticks(30);
  EXPECT_EQ(scope.Count(), 0u);
  for (const TaskData& d : tasks._Data()) {
    if (d.bType == TaskType::FlyBomTip) {
      EXPECT_EQ(tasks.GetStatus(d._ID)._Parms, 2) << d._ID;
    }
  }
}

}  // namespace
}  // namespace playtest
