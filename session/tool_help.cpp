#include "session/tool_help.h"

#include <memory>

#include "engine/context.h"
#include "engine/settings_store.h"
#include "gui/event.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/timers.h"
#include "ui_framework/screen_links.h"

namespace {

// The hide of the line on show; one line shows at a time.
gui::TimerId hideTimer = 0;
engine::ValueSlot<gui::TimerId> hideSlot{hideTimer};

// How many golden aims are left when the renewal is announced.
constexpr int kRenewalWarning = 5;

// A press on one button: its finger and the pending hold.
struct Hold {
  int touchId = -1;
  gui::TimerId timer = 0;
  bool fired = false;
};

}  // namespace

std::string ToolHelp::TextKey(int line) {
  return "ToolHelp_" + std::to_string(line);
}

bool ToolHelp::Seen(int line) {
  if (line < 0 || line >= kLineCount) return true;
  const int seen = engine::SettingsStore::inst().GetInt(kSeenKey, 0);
  return (seen & (1 << line)) != 0;
}

void ToolHelp::MarkSeen(int line) {
  if (line < 0 || line >= kLineCount || Seen(line)) return;
  engine::SettingsStore& store = engine::SettingsStore::inst();
  store.SetInt(kSeenKey, store.GetInt(kSeenKey, 0) | (1 << line));
}

gui::GObject* ToolHelp::Field(gui::GObject* from) {
  for (gui::GComponent* p = from != nullptr ? from->parent() : nullptr; p != nullptr;
       p = p->parent()) {
    if (gui::GObject* field = p->FindChild("toolHelp")) return field;
  }
  return nullptr;
}

bool ToolHelp::Show(gui::GObject* from, int line) {
  gui::GObject* field = Field(from);
  if (field == nullptr) return false;
  field->SetText(ScreenText(TextKey(line)));
  field->SetVisible(true);
  gui::Timers::Remove(hideTimer);
  // The field belongs to the game screen's window, which outlives the line; a window taken
  // down earlier takes the timers with the root.
  hideTimer = gui::Timers::CallLater(kShowSeconds, [field] {
    hideTimer = 0;
    field->SetVisible(false);
  });
  return true;
}

bool ToolHelp::ShowOnce(gui::GObject* from, int line) {
  if (Seen(line) || !Show(from, line)) return false;
  MarkSeen(line);
  return true;
}

void ToolHelp::Attach(gui::GObject* button, int line, bool onFirstClick) {
  if (button == nullptr) return;
  auto hold = std::make_shared<Hold>();
  button->onTouchBegin.Add([button, line, hold](gui::EventContext& ctx) {
    gui::Timers::Remove(hold->timer);
    hold->touchId = ctx.touchId;
    hold->fired = false;
    hold->timer = gui::Timers::CallLater(kHoldSeconds, [button, line, hold] {
      hold->timer = 0;
      hold->fired = true;
      // The finger is still down: its lift must not use the tool as well.
      gui::GRoot::inst().CancelClick(hold->touchId);
      if (Show(button, line)) MarkSeen(line);
    });
  });
  button->onTouchEnd.Add([hold](gui::EventContext&) {
    gui::Timers::Remove(hold->timer);
    hold->timer = 0;
  });
  if (!onFirstClick) return;
  button->onClick.Add([button, line, hold](gui::EventContext&) {
    if (!hold->fired) ShowOnce(button, line);
  });
}

void ToolHelp::GoldenAimsLeft(gui::GObject* from, int aims, bool renewalOn) {
  if (aims <= 0) return;
  if (renewalOn && aims <= kRenewalWarning) {
    ShowOnce(from, kRenewal);
  } else {
    ShowOnce(from, kGoldenAim);
  }
}
