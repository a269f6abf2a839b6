// The game screen as a window of the package: its children found by name, the small managers
// given their interface objects, the board painted inside "boxs", and the screen's state shown
// on the controllers and labels every frame.
#include <algorithm>
#include <string>

#include "engine/clock.h"
#include "engine/screen.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/timers.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/board_painter_host.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "session/tool_help.h"
#include "ui_framework/screen_links.h"

namespace {

void SetPage(gui::Controller* c, int page) {
  if (c != nullptr && c->selectedIndex() != page) c->SetSelectedIndex(page);
}

void SetShown(gui::GObject* o, bool shown) {
  if (o != nullptr && o->visible() != shown) o->SetVisible(shown);
}

// Greyed, but still taking its touches: a tap on it never reaches the board beneath.
void SetGreyedIf(gui::GObject* o, bool greyed) {
  if (o != nullptr && o->grayed() != greyed) o->SetGrayed(greyed);
}

}  // namespace

bool GameWnd::OpenWindow() {
  if (IsOpen()) return true;
  if (gui::UIPackage::GetByName(PkgName) == nullptr) return false;
  Init("GameWnd");
  if (!IsOpen()) return false;
  gui::GComponent& w = *Wnd;
  ui_.boxs = w.GetCom("boxs");
  ui_.backPanel = w.GetChild("backPanel");
  ui_.lv = w.GetTextField("lv");
  ui_.startCom = w.GetCom("startCom");
  ui_.gameStart = w.GetController("GameStart");
  ui_.gameModel = w.GetController("GameModel");
  ui_.gameStatus = w.GetController("GameStatus");
  ui_.switchBall = w.GetChild("SwtichBall_Btn");
  if (ui_.switchBall != nullptr) {
    ui_.switchBall->onClick.Add([](gui::EventContext&) {
      if (links.openShop != nullptr) links.openShop(3, 1);
    });
  }
  ui_.buffBtn = w.GetChild("buffBtn");
  if (ui_.startCom != nullptr) {
    ui_.intro = ui_.startCom->GetTransition("show");
    ui_.level = ui_.startCom->GetTextField("LEVEL");
  }
  if (ui_.boxs != nullptr) {
    ui_.ballNum = ui_.boxs->GetTextField("title");
    ui_.showNum = ui_.boxs->GetCom("showNum");
    if (ui_.showNum != nullptr) ui_.showNumEffect = ui_.showNum->GetTransition("show");
    // The board: above the grid picture, below the labels and the drag area.
    auto board = std::make_unique<BoardPainterHost>([this] {
      return BoardView::Of(*this, engine::Clock::inst().GameTime(), _WarringMgr->Showing(),
                           &guidelines);
    });
    ui_.board = board.get();
    ui_.boxs->AddChildAt(std::move(board), ui_.boxs->numChildren() > 0 ? 1 : 0);
    WireDragPanel(ui_.boxs->GetChild("dragPanel"));
  }
  // A touch that began on the drag panel and ends anywhere releases the aim.
  w.onTouchEnd.Add([this](gui::EventContext& ctx) { ReleaseAim(ctx); });
  gui::GComponent* effectRoot = w.GetCom("effectRoot");
  _ScoreMgr =
      std::make_unique<ScoreMgr>(w.GetProgress("star_jdt"), w.GetTextField("title_lv"),
                                 w.GetTextField("title_tt"), w.GetTextField("title_100ball"));
  speedMgr = std::make_unique<SpeedMgr>(w.GetTextField("speedLab"), w.GetTransition("AddSpeed"));
  _WarringMgr = std::make_unique<WarringMgr>(ui_.boxs);
  praise =
      std::make_unique<ScorePraise>(effectRoot != nullptr ? effectRoot->GetCom("good") : nullptr);
  _YindaoMgr = std::make_unique<YinDaoMgr>();
  OpenTools();
  PlaceBoard();
  SyncWindow();
  return true;
}

void GameWnd::OpenTools() {
  gui::GComponent& w = *Wnd;
  MakeItems();
  ui_.targetBtn = w.GetChild("targetBtn");
  ui_.preGroup = w.GetChild("PreGroup_Btn");
  ui_.overThis = w.GetChild("OverThis_Btn");
  ui_.gift = w.GetCom("libao_btn");
  ui_.sendTool = w.GetController("SendTool");
  ui_.sendToolEff = w.GetTransition("SendToolEff");
  ui_.toolTip = w.GetTextField("toolTip");
  const auto on = [](gui::GObject* o, auto handler) {
    if (o != nullptr) o->onClick.Add([handler](gui::EventContext&) { handler(); });
  };
  on(ui_.preGroup, [this] { PreGroup(); });
  on(ui_.overThis, [this] { Over(); });
  on(w.GetChild("Ads_Btn"), [this] { OnAdsBtn(); });
  on(ui_.targetBtn, [this] { OnShopPkg(); });
  ToolHelp::Attach(ui_.preGroup, ToolHelp::kUndo);
  ToolHelp::Attach(ui_.overThis, ToolHelp::kDropBalls);
  ToolHelp::Attach(ui_.targetBtn, ToolHelp::kGoldenAim, false);
  on(w.GetChild("Pause_Btn"), [this] { OpenPause(); });
  on(ui_.gift, [this] {
    if (taskWnd_ == nullptr || !taskWnd_->IsOpen())
      taskWnd_ = ScreenLinks::inst().OpenWnd("TaskWnd", 3, 0);
  });
  if (auto* status = ui_.preGroup != nullptr ? ui_.preGroup->AsCom() : nullptr) {
    if (gui::Controller* c = status->GetController("status")) c->SetSelectedIndex(1);
    status->SetText("x" + std::to_string(MyData::BACK_COIN));
  }
}

Vector2 GameWnd::BoardOrigin() const {
  return ui_.boxs != nullptr ? ui_.boxs->LocalToGlobal({0, 0}) : Vector2{};
}

bool GameWnd::OpenPause() {
  if (Paused() || !IsOpen()) return false;
  pauseWnd_ = ScreenLinks::inst().OpenWnd("PauseWnd", 0, 0);
  return Paused();
}

void GameWnd::SyncTools() {
  // The undo and the drop work only while a round is in flight.
  const bool flying = !_canCtl && CtlIndex > 0 && !_IsGameOver && !_IsFail;
  SetGreyedIf(ui_.preGroup, !flying || undoneLaunch == CtlIndex);
  SetGreyedIf(ui_.overThis, !flying || _OnClickOver);
  SetPage(ui_.sendTool, sendToolPage);
  // The tool buttons follow coins, stocks and free tools.
  if (MyData::inst != nullptr) {
    const MyData& p = *MyData::inst;
    // Stored counts may be any int: every product is taken in 64 bits.
    const long long shown = p._Coin() * 1000003LL + p.BomNum() * 1009LL + p.AddBallNum() * 101LL +
                            p.OneLineNum() * 11LL + p.TaotaoNum() + TaskMgr::_BomNum * 7919LL +
                            TaskMgr::_AddBallNum * 7907LL + TaskMgr::_BomOneNum * 7901LL;
    if (shown != ui_.toolsShown) {
      ui_.toolsShown = shown;
      SetGlobalData(0, 0);
    }
  }
  // The free-tool timers under the screen bomb, more balls and clear-one-row buttons.
  const double timers[3] = {TaskMgr::_TimeEventDay3, TaskMgr::_TimeEventDay2,
                            TaskMgr::_TimeEventDay1};
  for (int i = 0; i < 3; ++i) {
    ItemMgr* item = items[static_cast<std::size_t>(i)].get();
    gui::GObject* label =
        item != nullptr && item->_Btn != nullptr ? item->_Btn->GetChild("time") : nullptr;
    std::string text;
    if (label != nullptr &&
        TaskMgr::GetTime(timers[i], ui_.timerSeconds[static_cast<std::size_t>(i)], text)) {
      label->SetText(timers[i] > 0 ? text : std::string());
    }
  }
  if (ItemMgr* shield = items[3].get()) shield->ShowUp(ItemMgr::ShieldUp(_ballmgr));
  // The golden aims left.
  const int aims = MyData::_OpenTarget();
  if (ui_.targetBtn != nullptr && aims != ui_.shownTarget) {
    ui_.shownTarget = aims;
    ui_.targetBtn->SetIcon(
        gui::UIPackage::GetItemURL(PkgName, aims < 10000 ? "shop_miaoz_b" : "shop_miaoz_h"));
    ui_.targetBtn->SetText(aims < 10000 ? "x" + std::to_string(aims) : std::string("MAX"));
    ui_.targetBtn->SetGrayed(aims == 0);
    ToolHelp::GoldenAimsLeft(ui_.targetBtn, aims, MyData::_OpenTargetBtn());
  }
  // The task line and its red mark.
  if (ui_.gift != nullptr) {
    const std::string& line = TaskMgr::inst != nullptr ? TaskMgr::inst->GetTitle() : std::string();
    if (gui::GObject* tip = ui_.gift->GetChild("tip"); tip != nullptr && tip->text() != line) {
      tip->SetText(line);
    }
    SetPage(ui_.gift->GetController("showRed"), TaskMgr::_IsRed ? 1 : 0);
    if (ui_.gift->grayed() == TaskMgr::_IsRed) ui_.gift->SetGrayed(!TaskMgr::_IsRed);
  }
  if (ui_.toolTip != nullptr) {
    SetShown(ui_.toolTip, toolTip.visible);
    if (toolTip.visible) {
      if (ui_.toolTip->text() != toolTip.text) ui_.toolTip->SetText(toolTip.text);
      const Vector2 at = toolTip.pos + boxs.origin -
                         Vector2{ui_.toolTip->width() / 2.0f, ui_.toolTip->height() / 2.0f};
      ui_.toolTip->SetXY(at.x, at.y);
    }
  }
}

void GameWnd::WireDragPanel(gui::GObject* dragPanel) {
  ui_.dragPanel = dragPanel;
  if (dragPanel == nullptr) return;
  // Only a touch that begins on the board's drag panel aims; one that begins on a button
  // belongs to the button.
  dragPanel->SetDraggable(true);
  auto aim = [this](gui::EventContext& ctx) { Move({ctx.touchId, BoardPoint(ctx.position)}); };
  dragPanel->onTouchBegin.Add(aim);
  dragPanel->onTouchMove.Add(aim);
  dragPanel->onTouchEnd.Add([this](gui::EventContext& ctx) { ReleaseAim(ctx); });
}

void GameWnd::ReleaseAim(const gui::EventContext& ctx) {
  MoveEnd({ctx.touchId, BoardPoint(ctx.position)});
  if (ui_.dragPanel != nullptr) ui_.dragPanel->SetXY(0.0f, 0.0f);
}

Vector2 GameWnd::BoardPoint(Vector2 rootPoint) const {
  // Asked at every touch, so that a window resized during the game maps the mouse right.
  return ui_.boxs != nullptr ? ui_.boxs->GlobalToLocal(rootPoint) : rootPoint;
}

void GameWnd::PlaceBoard() {
  if (ui_.boxs == nullptr) return;
  // Touches arrive in design units; the board's frame starts where "boxs" stands on screen.
  const engine::Vector2 root = ui_.boxs->LocalToGlobal({0.0f, 0.0f});
  boxs.origin = root - engine::Screen::inst().DesignToInterface({0.0f, 0.0f});
}

void GameWnd::SyncBackPanel() {
  if (IsOpen()) SetShown(ui_.backPanel, backPanelVisible);
}

void GameWnd::SyncWindow() {
  if (!IsOpen()) return;
  // The window may have changed size since the last frame.
  PlaceBoard();
  // The board is drawn by the interface, which repaints only what is marked changed.
  if (ui_.board != nullptr) ui_.board->Refresh();
  SyncBackPanel();
  SetPage(ui_.gameStart, gameStartPage);
  SetPage(ui_.gameModel, gameModelPage);
  SetPage(ui_.gameStatus, gameStatusPage);
  for (gui::GObject* button : {ui_.switchBall, ui_.buffBtn}) {
    if (button != nullptr && button->enabled() != _canCtl) button->SetEnabled(_canCtl);
  }
  if (ui_.lv != nullptr && ui_.shownLevel != Level()) {
    ui_.shownLevel = Level();
    ui_.lv->SetText(ScreenText("Lv") + std::to_string(ui_.shownLevel));
  }
  if (ui_.ballNum != nullptr) {
    SetShown(ui_.ballNum, ballNumLab.visible);
    if (ballNumLab.visible) {
      ui_.ballNum->SetText(ballNumLab.text.data());
      ui_.ballNum->SetXY(ballNumLab.pos.x, ballNumLab.pos.y);
    }
  }
  SyncTools();
  // The intro plays its transition while the tick counts it down.
  if (introMs > 0 && !ui_.introPlaying && ui_.intro != nullptr) {
    if (ui_.level != nullptr) ui_.level->SetText(ScreenText("LEVEL") + std::to_string(Level()));
    ui_.introPlaying = true;
    ui_.intro->Play([this] { ui_.introPlaying = false; });
  }
}

void GameWnd::Show() {
  visible = true;
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
  if (IsOpen()) UIBase::Show();
  ScreenLinks::inst().OnShowBannerBtm();
}

void GameWnd::Hide() {
  visible = false;
  if (IsOpen()) UIBase::Hide();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
}

void GameWnd::InitLanguage() {
  UIBase::InitLanguage();
  if (!IsOpen()) return;
  // The level label is written again in the new language at the next sync.
  ui_.shownLevel = -1;
  if (gui::GComponent* tea = Wnd->GetCom("_TeaTimeCom")) {
    if (gui::Controller* language = tea->GetController("language")) {
      language->SetSelectedPage(MyData::GetLanguage());
    }
  }
}

void GameWnd::ShowPlus(int num, bool stacked) {
  if (!IsOpen() || ui_.showNum == nullptr) return;
  if (stacked) addHieght -= 15;
  // "showNum" is placed by its top-left corner: centred over the launch point.
  const Vector2 at{std::clamp(endDot.x, kLabelMinX, kLabelMaxX) - kLabelMinX, endDot.y - 75.0f};
  std::weak_ptr<const int> alive = LifeToken();
  gui::Timers::CallLater(0.25f, [this, alive, num, stacked, at] {
    if (alive.expired() || !IsOpen()) return;
    float y = at.y;
    if (stacked) {
      addHieght += 15;
      y -= static_cast<float>(addHieght + 10);
    }
    ui_.showNum->SetText("+" + std::to_string(num));
    ui_.showNum->SetXY(at.x, y);
    ui_.showNum->SetVisible(true);
    if (ui_.showNumEffect != nullptr) ui_.showNumEffect->Play();
  });
}
