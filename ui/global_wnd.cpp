#include "ui/global_wnd.h"

#include "engine/context.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/app_param.h"
#include "ui/common_utils.h"

namespace {

// Each context starts without a global overlay; the one built in it sets the pointer.
engine::PointerSlot<GlobalWnd> instSlot{GlobalWnd::inst};
engine::ValueSlot<engine::Vector2> goldSlot{GlobalWnd::gold_pos};
// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<GlobalWndLinks> linksSlot{GlobalWnd::links};

}  // namespace

GlobalWnd::GlobalWnd() {
  Init("GoldPanel");
  inst = this;
  starBtn = Wnd->GetButton("starBtn");
  goldBtn = Wnd->GetButton("gold_btn");
  _Panel = Wnd->GetChild("panel");
  gui::GObject* icon = goldBtn->GetChild("icon");
  gold_pos = icon->LocalToGlobal({icon->width() * 0.5f, icon->height() * 0.5f});
  goldBtn->onClick.Add([this](gui::EventContext&) { OnShopWnd(); });
  _show = Wnd->GetController("show");
  SetGlobalData(0, 0);
}

GlobalWnd::~GlobalWnd() {
  if (inst == this) inst = nullptr;
}

engine::Vector2 GlobalWnd::GoldPos(const gui::GComponent* wnd) {
  if (wnd == nullptr && MainScript::inst != nullptr) {
    if (auto* main = dynamic_cast<UIBase*>(MainScript::inst->mainWnd.get())) wnd = main->Wnd;
  }
  // With neither a window nor a main screen the root position is returned as it is, without offxy.
  if (wnd == nullptr) return gold_pos;
  engine::Vector2 local = wnd->GlobalToLocal(gold_pos);
  // Moves the origin to the window's centre: in a 700 by 1200 window the local point (600, 100)
  // becomes (250, -500), and offxy is then added.
  return engine::Vector2{local.x - wnd->width() * 0.5f, local.y - wnd->height() * 0.5f} + offxy;
}

void GlobalWnd::SetGlobalData(int /*coin_num*/, int /*star_num*/) {
  if (Wnd == nullptr) return;
  MyData* data = MyData::inst;
  int stars = data != nullptr ? data->GetSumStar() : 0;
  int coins = data != nullptr ? data->_Coin() : 0;
  // Decimal figures without building strings on the heap: the titles are text fields.
  if (auto* t = starBtn->FindChild("title"); t != nullptr && t->AsTextField() != nullptr) {
    t->AsTextField()->SetNumber(stars);
  }
  if (auto* t = goldBtn->FindChild("title"); t != nullptr && t->AsTextField() != nullptr) {
    t->AsTextField()->SetNumber(coins);
  }
}

void GlobalWnd::Show(bool is2Page) {
  // A controller with fewer than two pages is left alone, as page 1 would not exist.
  if (_show != nullptr && _show->pageCount() > 1) _show->SetSelectedIndex(is2Page ? 1 : 0);
}

void GlobalWnd::SetTopLayer(bool isOk) {
  coinCamera_ = isOk;
  int layer = isOk ? AppParam::_Layer3 : AppParam::_LayerUI;
  CommonUtils::SetLayer(_Panel, layer);
  CommonUtils::SetLayer(goldBtn, layer);
  CommonUtils::SetLayer(starBtn, layer);
}

void GlobalWnd::OnShopWnd() {
  if (links.openShop) links.openShop();
}
