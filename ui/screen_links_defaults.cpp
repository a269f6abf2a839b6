// The screens' links as the interface wires them: windows of the shell, the continue
// window's tick, the extra-ball reward. WireGame makes them the links in use.
#include <memory>

#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "ui/add_ball_reward.h"
#include "ui/coin_wnd.h"
#include "ui/continue_wnd.h"
#include "ui/language_wnd.h"
#include "ui/main_wnd.h"
#include "ui/off_line_wnd.h"
#include "ui/pause_wnd.h"
#include "ui/setting_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/task_wnd.h"
#include "ui/tea_time_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_base.h"

ScreenLinks ScreenLinks::Defaults() {
  ScreenLinks links = None();
  links.OpenShop = [](int entry, int page) -> std::unique_ptr<UIBase> {
    return std::make_unique<ShopWnd>(entry, page);
  };
  links.OpenWnd = [](std::string_view name, int entry, int page) -> std::unique_ptr<UIBase> {
    // Until the settings window is built, its tab leads straight to the language window.
    if (name == "LanguageWnd") return std::make_unique<LanguageWnd>();
    if (name == "PauseWnd") return std::make_unique<PauseWnd>();
    if (name == "TaskWnd") {
      auto wnd = std::make_unique<TaskWnd>(entry, page);
      // The main screen's task and achievement pages lead back home when closed, unless
      // another tab's window took their place.
      if (entry <= 1) {
        wnd->onClosed = [] {
          MainWnd* main = MainWnd::inst;
          if (main != nullptr && !main->GameShown() && !main->PageWindowShown()) main->OnHome();
        };
      }
      return wnd;
    }
    if (name == "SettingWnd") return std::make_unique<SettingWnd>();
    if (name == "OffLineWnd") return std::make_unique<OffLineWnd>();
    if (name == "TeaTimeWnd") return std::make_unique<TeaTimeWnd>();
    // The golden aim offer is kept by its class (its callers do not hold it).
    if (name == "CoinWnd") {
      CoinWnd::Open();
      return nullptr;
    }
    return nullptr;
  };
  links.AddBallOnReward = [] { AddBallReward::OnReward(); };
  links.NowSeconds = [] { return static_cast<long long>(DeviceClock::Now()); };
  links.OnGameTick = [](int tick) {
    if (ContinueWnd::_inst != nullptr && ContinueWnd::_inst->IsOpen())
      ContinueWnd::_inst->Update(tick);
  };
  return links;
}
