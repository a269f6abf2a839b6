#include "ui/good_wnd.h"

#include <memory>
#include <string>

#include "engine/config.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "platform/sdk_utils.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "ui/held_window.h"
#include "ui/screen_note.h"
#include "ui_framework/screen_links.h"

bool GoodMgr::JumpGoodWnd() {
  if (!init) {
    init = true;
    GoodOk = engine::SettingsStore::inst().GetInt(kJumpOkKey, 0) == 1;
  }
  // The count before this call decides: 4, 7 and 10 answer true, 5 and 6 do not. It stops growing
  // at a billion, so it cannot overflow.
  const int n = lvAdd;
  if (lvAdd < 1'000'000'000) ++lvAdd;
  if (GoodOk) return false;
  return n == 4 || (n > 4 && (n - 4) % 3 == 0);
}

bool GoodMgr::JumGoodOk() {
  GoodOk = true;
  init = true;
  engine::SettingsStore::inst().SetInt(kJumpOkKey, 1);
  return true;
}

void GoodMgr::Reset() {
  // The stored setting is not erased: the next JumpGoodWnd reads it again, so a player who went to
  // the store is still not asked.
  GoodOk = false;
  lvAdd = 0;
  init = false;
}

GoodWnd::GoodWnd(std::function<void()> action) : act(std::move(action)) {
  Init("GoodWnd");
  if (Wnd == nullptr) return;
  if (gui::GObject* button = Wnd->GetChild("good_btn")) {
    button->onClick.Add([this](gui::EventContext&) {
      // Ignores further clicks while the close is pending, so Good runs once per wait.
      if (gui::Timers::Exists(closeTimer_)) return;
      Good();
      closeTimer_ = gui::Timers::CallLater(kCloseDelay, [this] {
        closeTimer_ = 0;
        close(nullptr);
      });
    });
  }
}

GoodWnd::~GoodWnd() {
  gui::Timers::Remove(closeTimer_);
}

void GoodWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  if (act) {
    // Runs even when this window is gone by then: the caller's game goes on.
    gui::Timers::CallLater(kActionDelay, [next = std::move(act)] { next(); });
    act = nullptr;
  }
  UIBase::close(context);
}

namespace {

HeldWindow<std::unique_ptr<GoodWnd>> heldWindow;

// How often the rating was offered, and whether it was given, are counted per context.
engine::ValueSlot<bool> okSlot{GoodMgr::GoodOk};
engine::ValueSlot<int> levelsSlot{GoodMgr::lvAdd};
engine::ValueSlot<bool> readSlot{GoodMgr::init};

std::unique_ptr<GoodWnd>& Offered() {
  return heldWindow.Get();
}

}  // namespace

bool GoodWnd::Offer(std::function<void()> then) {
  if (!GoodMgr::JumpGoodWnd()) return false;
  Offered() = std::make_unique<GoodWnd>(std::move(then));
  return true;
}

void GoodWnd::Drop() {
  Offered().reset();
}

void GoodWnd::Good() {
  // Without a store page nothing would open: the player is told so, and nothing counts as
  // rated (the prompt comes back, the rating task stays open).
  if (engine::Config::inst().StorePage().empty()) {
    ScreenNote::Tell(ScreenText("NoStorePage"));
    return;
  }
  if (ISDKUtils* bridge = SDKUtils::inst()) bridge->JumpAppStore();
  GoodMgr::JumGoodOk();
  const int level = MyData::inst != nullptr ? MyData::inst->_OpenMaxLevel() : 1;
  ScreenLinks::inst().Event("good", "在第" + std::to_string(level) + "关");
  TaskMgr::CompleteGood();
}
