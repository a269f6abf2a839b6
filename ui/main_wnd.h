#pragma once
// The main screen ("MainWnd"): the level map as a long virtual list of level buttons on a
// winding path, the tabs (home, tasks, shop, settings), the endless and leaderboard buttons.
// It creates the game screen on the first level start and keeps it, hides itself while a game
// is played, and passes the logic tick and the frame update on to the game screen. At start-up
// it decides what the player sees first.
#include <cstdint>
#include <functional>
#include <memory>

#include "session/main_script.h"
#include "ui_framework/ui_base.h"

class AddBallReward;
class GameWnd;
class UiEffectLayer;

namespace gui {
class Controller;
class GButton;
class GList;
class GObject;
}  // namespace gui

// The main screen's call outward: it has been made, and the interface's screens are wired
// into the game screen (the continue offer, the result screen, the shop), the overlay's coin
// button and the way home (app/wiring.cpp).
struct MainWndLinks {
  std::function<void()> Made;
};

class MainWnd : public UIBase, public IMainWnd {
 public:
  static inline MainWnd* inst = nullptr;
  // Delay of the first level of a new player, and of the daily offers, in seconds.
  static constexpr float kFirstLevelDelay = 1.0f;
  static constexpr float kOffersDelay = 0.5f;
  // The glide of the level list to the current level.
  static constexpr float kScrollSeconds = 0.5f;
  // The first start (Unix seconds) under a clock that stands far behind the stored
  // "LastTime"; absent while the clock is not behind.
  static constexpr const char* kBehindKey = "LastTimeBehind";

  // Creates the window, wires the tabs and the level list, shows it and runs the first-screen
  // flow. Tells links.Made first.
  MainWnd();
  ~MainWnd() override;

  // Starts level `_index` in the current mode: the game screen (made on first use) is shown
  // and the main screen hidden.
  void LvClick(int _index);
  // The endless mode, through level 1.
  static void OnClassic();
  void OnHome();
  void OnTask();
  void OnCJ();
  void OnSetting();
  void OnShopCoinWnd();
  void OnPHB();
  // Closes the pages opened from the main screen.
  void ClosePage();
  // The game screen is left: it is hidden and the main screen comes back.
  void BackFromGame();

  // The 16 ms logic tick: the game screen and the continue window; closed windows are dropped.
  void Update(int tick) override;
  // The frame's milliseconds: the game screen; the gift button's red dot.
  void DrawUpdate(int ms) override;
  void SetGlobalData(int coin_num, int star_num) override;
  void InitLanguage() override;
  void Show() override;
  void Hide() override;

  // The main screen's call outward; see MainWndLinks.
  static inline MainWndLinks links;

  // Whether the game screen is the one shown.
  bool GameShown() const { return gameShown_; }
  // Whether a tab's own window (settings, shop, tasks) is open and not closing.
  bool PageWindowShown() const;

  // The page of "PageModel" for the achievements: the tab mark stands under the tasks tab.
  static constexpr int kAchievementPage = 4;

  gui::GList* lv_list = nullptr;
  gui::Controller* _PageModel = nullptr;
  int _PageModelIndex = 0;
  gui::GButton* setting_btn = nullptr;
  gui::GButton* Shop_Coin_Btn = nullptr;
  gui::GButton* _HOME_Btn = nullptr;
  gui::GButton* task_btn = nullptr;
  gui::GButton* libao_btn = nullptr;
  gui::Controller* libaoCtl = nullptr;
  std::unique_ptr<UIBase> _SettingWnd;
  std::unique_ptr<UIBase> shopWnd;
  std::unique_ptr<UIBase> taskWnd;
  // Seconds since start at which the last interstitial before a level was asked for.
  float _VideoTime = 0.0f;
  // The firefly effect kept by the screen and played again at each tab pressed.
  std::uint32_t _EffectFly = 0;

 private:
  void RenderLevel(int index, gui::GObject* item);
  void LvOnClick(gui::GObject* item);
  void OnFirstLv();
  // "PageModel" to `page`, remembered; answers false when it was already the remembered one.
  bool SelectPage(int page, bool onlyIfChanged);
  // The fireflies swirl from the centre of `button`, under the tab buttons.
  void PlayFly(const gui::GObject* button);

  std::unique_ptr<GameWnd> gameWnd;
  // The game screen's extra-ball bonus button, made with the game screen's window.
  std::unique_ptr<AddBallReward> ballReward_;
  std::unique_ptr<UIBase> offLineWnd_;
  bool gameShown_ = false;
  gui::TimerId firstTimer_ = 0;
  UiEffectLayer* flyLayer_ = nullptr;
};
