/*
 * Maps component names to functions that construct the matching windows. kWindows pairs each name
 * with a plain function pointer, either an instance of Make or a lambda that supplies constructor
 * arguments. Open looks a name up and hands the new window to the caller, while All exposes the
 * table itself.
 */
#include "ui/wnd_registry.h"

#include "session/game_wnd.h"
#include "ui/access_wnd.h"
#include "ui/add_ball_reward.h"
#include "ui/coin_wnd.h"
#include "ui/continue_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui/global_wnd.h"
#include "ui/good_wnd.h"
#include "ui/language_wnd.h"
#include "ui/main_wnd.h"
#include "ui/off_line_wnd.h"
#include "ui/pause_wnd.h"
#include "ui/screen_note.h"
#include "ui/send_ball_wnd.h"
#include "ui/setting_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/task_wnd.h"
#include "ui/tip_wnd.h"
#include "ui/version_wnd.h"
#include "ui/zhuan_pan_wnd.h"

namespace {

// Serves windows with a default constructor. One that takes arguments needs a lambda, which must
// capture nothing to convert to the function pointer in WndEntry.
template <class T>
std::unique_ptr<UIBase> Make() {
  return std::make_unique<T>();
}

// One row per window.
const WndEntry kWindows[] = {
    {"SplashWnd", [] { return std::unique_ptr<UIBase>(new PlainWnd("SplashWnd")); }},
    {"MainWnd", &Make<MainWnd>},
    {"GameWnd",
     [] {
       // GameWnd takes a second step after construction, so Make would not be enough.
       auto wnd = std::make_unique<GameWnd>();
       wnd->OpenWindow();
       return std::unique_ptr<UIBase>(std::move(wnd));
     }},
    {"GoldPanel", &Make<GlobalWnd>},
    {"ContinueWnd", [] { return std::unique_ptr<UIBase>(new ContinueWnd(1)); }},
    {"GameOverWnd", [] { return std::unique_ptr<UIBase>(new GameOverWnd(1)); }},
    {"FixWnd", [] { return std::unique_ptr<UIBase>(new FixWnd(nullptr, "", false)); }},
    {"FixWnd2", [] { return std::unique_ptr<UIBase>(new FixWnd(nullptr, "", true)); }},
    {"LanguageWnd", &Make<LanguageWnd>},
    {"AccessWnd", &Make<AccessWnd>},
    {"PauseWnd", &Make<PauseWnd>},
    {"SettingWnd", &Make<SettingWnd>},
    {"GoodWnd", [] { return std::unique_ptr<UIBase>(new GoodWnd(nullptr)); }},
    {"TipWnd", &Make<TipWnd>},
    {"NoteTip", &Make<ScreenNote>},
    {"ShopWnd", [] { return std::unique_ptr<UIBase>(new ShopWnd(3, 1)); }},
    {"ZhuanPanWnd", &Make<ZhuanPanWnd>},
    {"AddBallWnd", [] { return std::unique_ptr<UIBase>(new AddBallWnd("00:00", 0)); }},
    {"OffLineWnd", &Make<OffLineWnd>},
    {"HJYWnd", &Make<CoinWnd>},
    {"SendBallWnd", [] { return std::unique_ptr<UIBase>(new SendBallWnd(nullptr)); }},
    {"TaskWnd", [] { return std::unique_ptr<UIBase>(new TaskWnd(3, 0)); }},
    {"VersionWnd", [] { return std::unique_ptr<UIBase>(new VersionWnd(1.7f)); }},
};

}  // namespace

// The span views the static table, so it copies nothing and stays valid for the whole run.
std::span<const WndEntry> WndRegistry::All() {
  return kWindows;
}

// Names must match exactly, case included. Each call that finds a row constructs another window,
// so "TipWnd" here is apart from the one TipWnd::inst keeps.
std::unique_ptr<UIBase> WndRegistry::Open(std::string_view name) {
  for (const WndEntry& e : kWindows) {
    if (name == e.name) return e.open();
  }
  return nullptr;
}
