/*
 * Shows the task list and the achievements and pays out finished tasks. ShowList fills _SelectData
 * for the current tab; the items and their claim buttons hold indices into it, so data and list
 * have to be rebuilt together. A single tap and ClaimAll both go through Claiming: the coins are
 * booked first, then a coin flies, then the item plays its transition and the list is rebuilt.
 * ChengJiuWnd merges lasting tasks of one type into one row, worked out when the window is built.
 * OnStart takes the player to where a task can be done.
 */
#include "ui/task_wnd.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/timers.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/global_wnd.h"
#include "ui/good_wnd.h"
#include "ui/held_window.h"
#include "ui/main_wnd.h"
#include "ui/setting_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/ui_utils.h"
#include "ui_framework/screen_links.h"

namespace {

ScreenLinks& Links() {
  return ScreenLinks::inst();
}

HeldWindow<std::unique_ptr<TaskWnd>> heldWindow;
engine::PointerSlot<TaskWnd> instSlot{TaskWnd::_inst};

std::unique_ptr<TaskWnd>& Held() {
  return heldWindow.Get();
}

// Controller "status" of a task item.
constexpr int kStatusGo = 0;
constexpr int kStatusClaim = 1;
constexpr int kStatusClaimed = 2;

int Progress(const TaskData& t) {
  return TaskMgr::inst != nullptr ? TaskMgr::inst->GetStatus(t._ID)._Parms : 0;
}

// Claimed is tested first, since a claimed task has normally reached its target too. With a target
// of 5, progress 4 gives kStatusGo and 5 gives kStatusClaim.
int StatusOf(const TaskData& t) {
  if (TaskMgr::inst == nullptr) return kStatusGo;
  const TaskStatus& s = TaskMgr::inst->GetStatus(t._ID);
  if (s._Claimed) return kStatusClaimed;
  return s._Parms >= t.IntParams ? kStatusClaim : kStatusGo;
}

// Marks task t claimed and pays its coins in one transaction: nothing between the two can be
// lost to a kill. Answers the coins paid (0 when there was nothing to claim).
int PayClaim(const TaskData& t) {
  // The status is checked again at payment, so a second tap or a late timer of ClaimAll pays
  // nothing.
  if (TaskMgr::inst == nullptr || StatusOf(t) != kStatusClaim) return 0;
  engine::SettingsGroup group(engine::SettingsStore::inst());
  const int coins = TaskMgr::inst->Claim(t);
  TaskMgr::inst->Save();
  if (coins > 0 && MyData::inst != nullptr) MyData::inst->SetReward(coins);
  return coins;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// Whether the package has a text for `key` in some language.
std::string PackageText(const std::string& key) {
  const gui::UIPackage* pkg = gui::UIPackage::GetByName(UIBase::PkgName);
  if (pkg == nullptr || pkg->GetString(key, "English").empty()) return {};
  return ScreenText(key);
}

// The red lock text of a task offered only from a higher level; empty when it is open.
std::string LockLabel(const TaskData& t) {
  if (t.GetCanShow(MyData::inst != nullptr ? MyData::inst->_Level : 1)) return {};
  std::string text = ScreenText("LockLv");
  ReplaceAll(text, "{0}", std::to_string(t.DownLv));
  return "[color=#ff0000]" + text + "[/color]";
}

void SetTitle(gui::GObject* o, const std::string& text) {
  if (o != nullptr) o->SetText(text);
}

}  // namespace

// --- Achievements ---------------------------------------------------------------------------

bool ChengJiuWnd::HasName(TaskType type) {
  // InitUnit leaves out the types that fail here, so a new type needs a case as well as its
  // "CjName_" text to get a row.
  switch (static_cast<int>(type)) {
    case 1:
    case 7:
    case 10:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 28:
    case 32:
      return true;
    default:
      return false;
  }
}

std::string ChengJiuWnd::Name(TaskType type) {
  return ScreenText("CjName_" + std::to_string(static_cast<int>(type)));
}

// The units are built before the row count is set, because ShowList draws from them. The renderer
// keeps a pointer to this object, which therefore has to live as long as the list draws.
void ChengJiuWnd::ChengjiuInit(gui::GComponent* Wnd) {
  if (Wnd == nullptr) return;
  _List = Wnd->GetList("chengjiulist");
  if (TaskMgr::inst != nullptr) TaskMgr::inst->GetAllChengjiu(-1, _SelectData);
  InitUnit();
  if (_List == nullptr) return;
  _List->itemRenderer = [this](int index, gui::GObject* obj) { ShowList(index, obj); };
  _List->SetNumItems(static_cast<int>(_CjData.size()));
}

void ChengJiuWnd::InitUnit() {
  _CjData.clear();
  // Achievements count lasting progress: a daily task starts again tomorrow.
  for (const TaskData* t : _SelectData) {
    if (t->IsDaily != 1 && HasName(t->bType)) HaveData(*t);
  }
}

// The first task of a type creates its unit and later ones are merged into it, so the loop finds
// at most one match.
void ChengJiuWnd::HaveData(const TaskData& t) {
  const int progress = Progress(t);
  bool found = false;
  for (ChengjiuUnit& u : _CjData) {
    if (u._Type != t.bType) continue;
    SetValueMax(u, t, progress);
    found = true;
  }
  if (found) return;
  _CjData.push_back({});
  SetValueMax(_CjData.back(), t, progress);
}

// Folds one target into the unit: a target reached adds a light, up to 5, and the smallest one not
// reached becomes the end of the bar. With targets 10, 50 and 100 and progress 60, _Light is 2,
// _Reached 50, _MaxValue 100 and _Value 60, in whatever order the tasks come.
void ChengJiuWnd::SetValueMax(ChengjiuUnit& u, const TaskData& t, int progress) {
  u._Type = t.bType;
  if (progress >= t.IntParams) {
    u._Light = std::min(u._Light + 1, 5);
    u._Reached = std::max(u._Reached, t.IntParams);
  } else if (t.IntParams < u._MaxValue) {
    u._MaxValue = t.IntParams;
    u._Value = progress;
  }
}

void ChengJiuWnd::ShowList(int index, gui::GObject* obj) {
  if (index < 0 || index >= static_cast<int>(_CjData.size()) || obj == nullptr) return;
  const ChengjiuUnit& u = _CjData[index];
  gui::GComponent* row = obj->AsCom();
  if (row == nullptr) return;
  row->SetEnabled(u._Light > 0);
  if (gui::Controller* lv = row->GetController("lv")) lv->SetSelectedIndex(u._Light);
  if (gui::GProgressBar* bar = row->GetProgress("bar")) {
    // No target left: the bar shows the last one reached, not the "none" mark.
    const bool allDone = u._MaxValue == INT_MAX;
    // With targets 10 and 50 both reached, the bar shows 50 of 50.
    bar->SetMax(allDone ? u._Reached : u._MaxValue);
    bar->SetValue(allDone ? u._Reached : u._Value);
  }
  const std::string kind = std::to_string(static_cast<int>(u._Type));
  if (gui::GLoader* icon = row->GetLoader("icon")) {
    icon->SetURL(gui::UIPackage::GetItemURL(UIBase::PkgName, kind));
  }
  SetTitle(row->GetChild("title"), Name(u._Type));
}

// --- Task window ----------------------------------------------------------------------------

TaskWnd::TaskWnd(int index, int pageNum) : _index(index) {
  // While this is set OnRender slides the items in; later rebuilds leave them in place.
  constructing_ = true;
  Init("TaskWnd");
  _inst = this;
  if (Wnd == nullptr) return;
  if (index > 1) {
    Wnd->GetController("Model")->SetSelectedIndex(1);
    Wnd->GetButton("BackBtn")->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
  }
  _Tab = Wnd->GetController("tab");
  _Tab->SetSelectedIndex(std::clamp(pageNum, 0, 2));
  Links().OnShowBannerBtm();
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(true);
  Wnd->GetButton("claimAllBtn")->onClick.Add([this](gui::EventContext&) { ClaimAll(); });
  // The toolkit's buttons cannot select their parent's page: the tabs do it here.
  for (int tab = 0; tab < 3; ++tab) {
    Wnd->GetButton("tab" + std::to_string(tab))->onClick.Add([this, tab](gui::EventContext&) {
      SelectTab(tab);
    });
  }
  list = Wnd->GetList("list");
  list->itemRenderer = [this](int i, gui::GObject* item) { OnRender(i, item); };
  ShowList();
  chengJiu_.ChengjiuInit(Wnd);
  constructing_ = false;
}

TaskWnd::~TaskWnd() {
  if (_inst == this) _inst = nullptr;
}

TaskWnd* TaskWnd::Open(int index, int pageNum) {
  std::unique_ptr<TaskWnd>& held = Held();
  if (held && held->IsOpen()) {
    // The open window only changes its tab; the index it was opened with stays.
    held->SelectTab(pageNum);
    return held.get();
  }
  held.reset();
  held = std::make_unique<TaskWnd>(index, pageNum);
  return held.get();
}

void TaskWnd::DropHeld() {
  Held().reset();
}

int TaskWnd::Tab() const {
  return _Tab != nullptr ? _Tab->selectedIndex() : -1;
}

// Turning the page is not enough: the tasks depend on the tab, so the list is rebuilt with it.
void TaskWnd::SelectTab(int tab) {
  if (_Tab == nullptr) return;
  _Tab->SetSelectedIndex(std::clamp(tab, 0, 2));
  ShowList();
}

// The main screen decides when there is one; GameWnd is asked only without it.
bool TaskWnd::GameOpen() const {
  return MainWnd::inst != nullptr ? MainWnd::inst->GameShown()
                                  : GameWnd::inst != nullptr && GameWnd::inst->IsOpen();
}

void TaskWnd::ShowList() {
  if (Wnd == nullptr || list == nullptr) return;
  _SelectData.clear();
  const int tab = Tab();
  // On the achievement tab nothing is fetched, so the list is empty, the counter reads 0/0 and the
  // claim-all button is off.
  if (TaskMgr::inst != nullptr && tab != kAchievementTab) TaskMgr::inst->GetDatas(tab, _SelectData);
  list->SetNumItems(static_cast<int>(_SelectData.size()));
  // Counted after SetNumItems, because the number is read from the items' status pages and not
  // from the tasks.
  const int claimable = GetAllClaimNum();
  Wnd->GetChild("allnum")->SetText(std::to_string(claimable) + "/" +
                                   std::to_string(_SelectData.size()));
  // With nothing to claim the button shows that it has nothing to do.
  if (gui::GObject* all = Wnd->GetChild("claimAllBtn")) all->SetEnabled(claimable > 0);
}

int TaskWnd::GetAllClaimNum() const {
  if (list == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < list->numChildren(); ++i) {
    gui::GComponent* item = list->GetChildAt(i)->AsCom();
    if (item != nullptr && item->GetController("status")->selectedIndex() == kStatusClaim) ++n;
  }
  return n;
}

void TaskWnd::OnRender(int index, gui::GObject* object) {
  if (index < 0 || index >= static_cast<int>(_SelectData.size())) return;
  gui::GComponent* item = object->AsCom();
  if (item == nullptr) return;
  const TaskData& t = *_SelectData[index];
  // A claimed item has played "Hidden" before the list is rebuilt, so its look is put back for the
  // next task shown in it.
  item->SetAlpha(1.0f);
  item->SetScale(1.0f, 1.0f);
  item->SetData(index);

  // A title's words may equal the task's name (the share task in Chinese): only a missing
  // text makes the task show its own words.
  std::string title = PackageText(TaskMgr::TitleKey(t));
  std::string desc = PackageText("TaskDesc_" + std::to_string(static_cast<int>(t.bType)));
  ReplaceAll(desc, "{0}", std::to_string(t.IntParams));
  // One missing text replaces both, so that title and description come from the same source.
  if (title.empty() || desc.empty()) {
    engine::Log::Error(t._Name);
    title = t._Name;
    desc = t._Desc;
  }
  SetTitle(item->GetChild("title"), title);
  SetTitle(item->GetChild("coinLab"), "x" + std::to_string(t.Reward));
  item->GetController("teshu")->SetSelectedIndex(
      t._ID == TaskMgr::kGiftTask1 ? 1 : (t._ID == TaskMgr::kGiftTask2 ? 2 : 0));
  // Comes after the fallback, so the lock text wins over either description.
  if (std::string lock = LockLabel(t); !lock.empty()) desc = std::move(lock);
  SetTitle(item->GetChild("desc"), desc);

  gui::GObject* start = item->GetChild("StartBtn");
  start->SetText(ScreenText("PlayNow"));
  start->SetData(static_cast<int>(t.bType));
  // Set, not Add: the items are rendered again on each rebuild and would otherwise collect
  // handlers.
  start->onClick.Set([this, type = t.bType](gui::EventContext&) { OnStart(type); });
  gui::GObject* claim = item->GetChild("ClaimBtn");
  claim->SetText(ScreenText("Claim"));
  claim->SetData(index);
  claim->onClick.Set([this](gui::EventContext& ctx) { OnClaim(ctx.sender); });

  if (gui::GProgressBar* bar = item->GetProgress("bar")) {
    bar->SetMax(t.IntParams);
    // Cut to the target: progress 12 of 10 shows as 10.
    bar->SetValue(std::min(Progress(t), t.IntParams));
  }
  // GetAllClaimNum and ClaimAll read this page to find what can be claimed.
  item->GetController("status")->SetSelectedIndex(StatusOf(t));
  // Each row starts a little later than the one above: the item with index 2 begins after 0.3
  // seconds.
  if (constructing_) UIUtils::MoveXPanel(item, index * 0.15f, -640.0f, item->x());
}

// Looks the item up by its task, since after a rebuild the task may sit at another index or be
// missing, which gives null.
gui::GObject* TaskWnd::ItemOf(const TaskData* t) const {
  if (list == nullptr) return nullptr;
  for (int i = 0; i < list->numChildren(); ++i) {
    gui::GObject* item = list->GetChildAt(i);
    const int k = item->data();
    if (k >= 0 && k < static_cast<int>(_SelectData.size()) && _SelectData[k] == t) return item;
  }
  return nullptr;
}

void TaskWnd::OnClaim(gui::GObject* btn) {
  if (btn == nullptr) return;
  const int k = btn->data();
  if (k < 0 || k >= static_cast<int>(_SelectData.size())) return;
  const TaskData* t = _SelectData[k];
  Claiming(t, ItemOf(t), [this] { ShowList(); });
}

// Pays at once; what follows is only show. `act` runs after the flight and the item's transition,
// or directly when nothing was paid or there is no item to fly from.
void TaskWnd::Claiming(const TaskData* t, gui::GObject* item, std::function<void()> act) {
  if (t == nullptr) return;
  const int coins = PayClaim(*t);
  // Still claimable means the claim did not go through, so the list stays as it is. Any other
  // status without coins goes on to `act`, which brings the list up to date.
  if (coins <= 0 && StatusOf(*t) == kStatusClaim) return;
  if (Wnd == nullptr || item == nullptr || coins <= 0) {
    if (Wnd != nullptr && act) act();
    return;
  }
  engine::Vector2 from = offxy;
  if (gui::GObject* icon = item->AsCom()->GetChild("icon")) {
    const engine::Vector2 global =
        icon->LocalToGlobal({icon->width() * 0.5f, icon->height() * 0.5f});
    const engine::Vector2 local = Wnd->GlobalToLocal(global);
    // Measured from the window's centre: at a width of 640 a local x of 100 becomes -220, plus
    // offxy.x.
    from = engine::Vector2{local.x - Wnd->width() * 0.5f, local.y - Wnd->height() * 0.5f} + offxy;
  }
  std::weak_ptr<const int> alive = LifeToken();
  UIUtils::ShowCoin(
      [this, alive, t, act = std::move(act)] {
        if (alive.expired() || Wnd == nullptr) return;
        // The list may have been rebuilt during the flight, so the item is looked up again and the
        // earlier pointer is not used.
        gui::GObject* shown = ItemOf(t);
        gui::Transition* hidden = shown != nullptr && shown->AsCom() != nullptr
                                      ? shown->AsCom()->GetTransition("Hidden")
                                      : nullptr;
        if (hidden == nullptr) {
          if (act) act();
          return;
        }
        // The window may also go away during the transition, so the token is tested once more.
        hidden->Play([alive, act] {
          if (!alive.expired() && act) act();
        });
      },
      from, GlobalWnd::GoldPos(Wnd), this);
}

void TaskWnd::ClaimAll() {
  if (list == nullptr || list->numChildren() <= 0) return;
  int position = 0;
  std::weak_ptr<const int> alive = LifeToken();
  // position counts only the claims started, so items passed over neither use up the limit nor
  // leave a gap: the third claim comes after 2 * kClaimAllStep.
  for (int i = 0; i < list->numChildren() && position < kClaimAllMax; ++i) {
    gui::GComponent* item = list->GetChildAt(i)->AsCom();
    if (item == nullptr || item->GetController("status")->selectedIndex() != kStatusClaim) {
      continue;
    }
    const int k = item->data();
    if (k < 0 || k >= static_cast<int>(_SelectData.size())) continue;
    const TaskData* t = _SelectData[k];
    // The task is captured and not its index, because the ShowList of an earlier claim may rebuild
    // the list before this timer runs.
    gui::Timers::CallLater(position * kClaimAllStep, [this, alive, t] {
      if (alive.expired() || Wnd == nullptr) return;
      Claiming(t, ItemOf(t), [this] { ShowList(); });
    });
    ++position;
  }
}

void TaskWnd::OnStart(TaskType k) {
  const bool game = GameOpen();
  switch (k) {
    case TaskType::PassLv:
    case TaskType::Pass10Lv:
    case TaskType::Online:
    case TaskType::AtkBox:
    case TaskType::FsBall:
    case TaskType::Star3Pass:
    case TaskType::BackTip:
    case TaskType::FlyBomTip:
    case TaskType::Add50Tip:
    case TaskType::BomTip:
    case TaskType::TaoTaoTip:
    case TaskType::Fail3Line:
    case TaskType::DownBall:
    case TaskType::DayPass3Star:
    case TaskType::OnlineTime:
      if (!game && MainWnd::inst != nullptr && MyData::inst != nullptr) {
        MainWnd::inst->LvClick(MyData::inst->_OpenMaxLevel());
      }
      // Asked again and not taken from `game`, because LvClick may just have opened one. With a
      // game shown this window makes way for it, otherwise the main screen goes home.
      if (GameOpen()) {
        Close();
      } else if (MainWnd::inst != nullptr) {
        MainWnd::inst->OnHome();
      }
      return;
    case TaskType::Share:
      SettingWnd::OnShare();
      return;
    case TaskType::Good:
      goodWnd_ = std::make_unique<GoodWnd>(nullptr);
      return;
    case TaskType::OpenBuff:
      Links().AddBallOnReward();
      return;
    case TaskType::LookAds:
    case TaskType::DayLookAds:
    case TaskType::HaveBall: {
      const int page = k == TaskType::HaveBall ? ShopWnd::kSkinsPage : ShopWnd::kFreeCoinsPage;
      if (!game) {
        if (MainWnd::inst != nullptr) MainWnd::inst->OnShopCoinWnd();
        return;
      }
      Close();
      // _ShowWnd is only compared: a new shop is asked for when the one opened from here is no
      // longer the current one.
      if (_ShowWnd == nullptr || ShopWnd::_inst != _ShowWnd) _ShowWnd = ShopWnd::Open(3, page);
      return;
    }
    default:
      if (game) {
        Close();
      } else if (MainWnd::inst != nullptr) {
        MainWnd::inst->OnHome();
      }
      return;
  }
}

void TaskWnd::Update(int tick) {
  UIBase::Update(tick);
  if (TaskMgr::windowNeedsUpdate) {
    // Cleared before the rebuild, so a change reported during it leads to another one.
    TaskMgr::windowNeedsUpdate = false;
    ShowList();
  }
}

void TaskWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  if (_inst == this) _inst = nullptr;
  if (TaskMgr::inst != nullptr) TaskMgr::inst->CheckRed();
  UIBase::close(context);
  if (MainScript::inst != nullptr) MainScript::inst->SetTopLayer(false);
  if (_index > 1) Links().OnShowBannerBtm();
  // Left to a later step, so the follow-up does not run inside this call and may drop the window.
  if (onClosed) gui::Timers::CallLater(0.0f, onClosed);
}
