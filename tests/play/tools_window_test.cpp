// The tools on the game screen's window of the shipped package: a tap on a tool button uses the
// tool and its title shows what is left; the gift button shows the task line and the red mark;
// the golden-aim button its count or MAX.
#include <string>

#include "app/wiring.h"
#include "engine/screen.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/tool_help.h"
#include "tests/play/play_fixture.h"
#include "tests/support/interface_util.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_base.h"

namespace playtest {
namespace {

class ToolsWindow : public PlayFixture {
 protected:
  ToolsWindow() {
    engine::Screen::inst().Reset();
    testsupport::LoadGamePackage();
  }
  ~ToolsWindow() override {
    GameWnd::links = {};
    ScreenLinks::inst() = ScreenLinks::Defaults();
    tasks.reset();
    wnd.reset();
    testsupport::UnloadPackages();
  }
  void Tap(gui::GObject& o) {
    const Vector2 at = o.LocalToGlobal({o.width() * 0.5f, o.height() * 0.5f});
    gui::GRoot::inst().TouchBegin(0, at);
    gui::GRoot::inst().TouchEnd(0, at);
  }
  std::unique_ptr<TaskMgr> tasks;
};

TEST_F(ToolsWindow, ATapOnAToolButtonUsesItAndTheButtonsShowWhatIsLeft) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  profile->SetBomNum(2);
  wnd->DrawUpdate(16);
  gui::GButton* bomb = wnd->Wnd->GetButton("ScreenBom_Btn");
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->GetTextField("title")->text(), "x2");
  EXPECT_EQ(bomb->GetController("lock")->selectedIndex(), 2);
  Tap(*bomb);
  EXPECT_EQ(profile->BomNum(), 1);
  EXPECT_EQ(HpAt(At(4, 1)), 6);
  wnd->DrawUpdate(16);
  EXPECT_EQ(bomb->GetTextField("title")->text(), "x1");
  EXPECT_EQ(wnd->Launches(), 0) << "the tap did not aim";

  // While aiming the undo is greyed but keeps the tap: it neither undoes nor aims.
  gui::GObject* undo = wnd->Wnd->GetChild("PreGroup_Btn");
  EXPECT_TRUE(undo->grayed());
  const int coins = profile->_Coin();
  Tap(*undo);
  Tick();
  EXPECT_EQ(profile->_Coin(), coins);
  EXPECT_EQ(wnd->Launches(), 0);

  // The golden aims left, greyed at none, and MAX from 10000.
  gui::GObject* aim = wnd->Wnd->GetChild("targetBtn");
  MyData::Set_OpenTarget(0);
  wnd->DrawUpdate(16);
  EXPECT_EQ(aim->text(), "x0");
  EXPECT_TRUE(aim->grayed());
  MyData::Set_OpenTarget(12);
  wnd->DrawUpdate(16);
  EXPECT_EQ(aim->text(), "x12");
  EXPECT_FALSE(aim->grayed());
  MyData::Set_OpenTarget(10000);
  wnd->DrawUpdate(16);
  EXPECT_EQ(aim->text(), "MAX");
}

TEST_F(ToolsWindow, TheGiftButtonShowsTheTaskLineAndTheRedMark) {
  TaskData bombs;
  bombs._ID = 1;
  bombs._Name = "炸弹";
  bombs.bType = TaskType::FlyBomTip;
  bombs.IntParams = 2;
  TaskMgr::links.Text = [](std::string_view) { return std::string("Bomb"); };
  tasks = std::make_unique<TaskMgr>(std::vector<TaskData>{bombs});
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  profile->SetBomNum(5);
  TaskMgr::UseTip(TaskType::FlyBomTip);
  tasks->FirstTask();
  wnd->DrawUpdate(16);
  gui::GComponent* gift = wnd->Wnd->GetCom("libao_btn");
  EXPECT_EQ(gift->GetChild("tip")->text(), "Bomb 1/2");
  EXPECT_EQ(gift->GetController("showRed")->selectedIndex(), 0);
  EXPECT_TRUE(gift->grayed());
  wnd->ScreenBom();  // the second bomb completes the task
  wnd->DrawUpdate(16);
  EXPECT_EQ(gift->GetChild("tip")->text(), "Bomb 2/2");
  EXPECT_EQ(gift->GetController("showRed")->selectedIndex(), 1);
  EXPECT_FALSE(gift->grayed());
  TaskMgr::links = {};
}

// The flying object whose icon is the package item `name`, or null.
gui::GComponent* FlyingIcon(const char* name) {
  gui::GRoot& root = gui::GRoot::inst();
  const std::string url = gui::UIPackage::GetItemURL("Game", name);
  for (int i = 0; i < root.numChildren(); ++i) {
    gui::GComponent* c = root.GetChildAt(i)->AsCom();
    gui::GLoader* icon = c != nullptr ? c->GetLoader("icon") : nullptr;
    if (icon != nullptr && icon->url() == url) return c;
  }
  return nullptr;
}

TEST_F(ToolsWindow, RenewedGoldenAimsFlyFromTheMiddleOfTheScreenToTheGoldenAimButton) {
  WireScreens();
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(4));
  MyData::Set_OpenTargetBtn(true);
  MyData::Set_OpenTarget(1);
  profile->Set_Coin(MyData::BuyHJY);
  EXPECT_EQ(FlyingIcon("shop_miaoz_b"), nullptr);
  ASSERT_TRUE(Round({0.0f, -1.0f}));  // uses the last aim; the next one is bought
  EXPECT_EQ(profile->_Coin(), 0);
  EXPECT_EQ(MyData::_OpenTarget(), 50);
  gui::GComponent* flying = FlyingIcon("shop_miaoz_b");
  ASSERT_NE(flying, nullptr);
  EXPECT_TRUE(flying->visible());
  EXPECT_NEAR(flying->x(), UIBase::offxy.x, 1.0f);
  EXPECT_NEAR(flying->y(), UIBase::offxy.y, 1.0f);
  gui::GObject& button = *wnd->Wnd->GetChild("targetBtn");
  const Vector2 to = button.LocalToGlobal({button.width() * 0.5f, button.height() * 0.5f});
  testsupport::RunInterface(UIUtils::kCoinFlight - 0.05f);
  ASSERT_EQ(FlyingIcon("shop_miaoz_b"), flying);
  EXPECT_NEAR(flying->x(), to.x, 4.0f);
  EXPECT_NEAR(flying->y(), to.y, 4.0f);
  testsupport::RunInterface(0.2f);
  EXPECT_EQ(FlyingIcon("shop_miaoz_b"), nullptr) << "gone once it has landed";
}

// What a tool does is said in one line: on the first tap of each tool (which also uses it), and
// on a press held on its button, which then does not use the tool. A player is told once.
TEST_F(ToolsWindow, AToolSaysWhatItDoesOnItsFirstUseAndOnALongPress) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  profile->SetBomNum(3);
  wnd->DrawUpdate(16);
  gui::GObject* line = wnd->Wnd->GetChild("toolHelp");
  ASSERT_NE(line, nullptr);
  gui::GButton* bomb = wnd->Wnd->GetButton("ScreenBom_Btn");
  EXPECT_FALSE(line->visible());
  Tap(*bomb);
  EXPECT_EQ(profile->BomNum(), 2) << "the first tap uses the tool";
  EXPECT_TRUE(line->visible());
  EXPECT_EQ(line->text(), ScreenText(ToolHelp::TextKey(ToolHelp::kScreenBomb)));
  EXPECT_TRUE(ToolHelp::Seen(ToolHelp::kScreenBomb));
  testsupport::RunInterface(ToolHelp::kShowSeconds + 0.1f);
  EXPECT_FALSE(line->visible());
  Tap(*bomb);
  EXPECT_FALSE(line->visible()) << "told once";

  // A press held on the shield explains it and uses nothing.
  gui::GButton* shield = wnd->Wnd->GetButton("TanTan_Btn");
  const int shields = profile->TaotaoNum();
  const Vector2 at = shield->LocalToGlobal({shield->width() * 0.5f, shield->height() * 0.5f});
  gui::GRoot::inst().TouchBegin(0, at);
  testsupport::RunInterface(ToolHelp::kHoldSeconds + 0.1f);
  gui::GRoot::inst().TouchEnd(0, at);
  EXPECT_TRUE(line->visible());
  EXPECT_EQ(line->text(), ScreenText(ToolHelp::TextKey(ToolHelp::kShield)));
  EXPECT_EQ(profile->TaotaoNum(), shields);
  // A short tap still uses it, and the button says the shield is up until its charges are gone.
  for (int i = 0; i < 60; ++i) Tick();  // the bomb's pause before the next tool has passed
  Tap(*shield);
  EXPECT_EQ(profile->TaotaoNum(), shields - 1);
  wnd->DrawUpdate(16);
  EXPECT_EQ(shield->GetChild("time")->text(), ScreenText("ShieldUp"));
  EXPECT_TRUE(shield->GetChild("light")->visible());
}

// With the renewal on, the player is told what it buys and for how much a few golden aims
// before the first purchase, once.
TEST_F(ToolsWindow, TheGoldenAimRenewalSaysItsPriceBeforeItFirstBuys) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 9 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  gui::GObject* line = wnd->Wnd->GetChild("toolHelp");
  ToolHelp::MarkSeen(ToolHelp::kGoldenAim);
  MyData::Set_OpenTargetBtn(true);
  MyData::Set_OpenTarget(20);
  wnd->DrawUpdate(16);
  EXPECT_FALSE(line->visible());
  MyData::Set_OpenTarget(5);
  wnd->DrawUpdate(16);
  EXPECT_TRUE(line->visible());
  EXPECT_EQ(line->text(), ScreenText(ToolHelp::TextKey(ToolHelp::kRenewal)));
  EXPECT_TRUE(ToolHelp::Seen(ToolHelp::kRenewal));
}

}  // namespace
}  // namespace playtest
