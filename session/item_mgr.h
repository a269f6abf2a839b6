#pragma once
// One tool button of the game screen (screen bomb, more balls, clear one row, shield): its
// lock level and price, the title and page that show how the next use is paid (free, owned,
// coins, or locked), the highlight, the unlock announcement and what the tool does (a line on
// its first use and on a long press). Without a window the button's
// state is kept here all the same, so that the tools work and can be tested headless.
#include <cstdint>
#include <functional>
#include <string>

namespace gui {
class Controller;
class GButton;
class GObject;
class GTextField;
class Transition;
}  // namespace gui

class BallMgr;

class ItemMgr {
 public:
  // btn may be null (headless). _lv: the highest open level at which the tool unlocks (0:
  // open from the start); _coin: the price; itemIndex 0 screen bomb, 1 more balls, 2 clear one
  // row, 3 shield; cb: the click handler.
  ItemMgr(gui::GButton* btn, int _lv, int _coin, int itemIndex, std::function<void()> cb);
  ~ItemMgr();
  ItemMgr(const ItemMgr&) = delete;
  ItemMgr& operator=(const ItemMgr&) = delete;

  // Shows how the next use is paid: num owned tools, sendNum free ones today.
  void Update(int num, int sendNum);
  // The unlock announcement, once, when the highest open level reaches the lock level; true
  // when it was shown.
  bool ShowPanel();
  // The highlight: the light shown and its transition playing (only while enabled).
  void PlayLight();
  void StopLight();
  // The shield is up (some ball still holds its charges): the button glows and says so.
  void ShowUp(bool isUp);
  // Whether any ball of `balls` still holds shield charges.
  static bool ShieldUp(const BallMgr& balls);

  // Green: the next use is free.
  static constexpr float kFreeColor[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr float kLightColor[4] = {0.9254902f, 0.96862745f, 0.98039216f, 1.0f};

  gui::GButton* _Btn = nullptr;
  int _LockLv = 0;
  int _Coin = 0;
  std::string _CoinTitle;
  int _ItemIndex = 0;
  bool _Locked = false;
  // What the button shows (kept headless too).
  int page = 1;  // controller "lock": 0 locked, 1 price, 2 owned, 3 free
  std::string title;
  bool free = false;
  bool enabled = true;
  bool lightOn = false;
  bool up = false;  // the shield is up (ShowUp)

 private:
  void Apply();
  gui::Controller* _Status = nullptr;
  gui::Transition* _Show = nullptr;
  gui::GObject* _Light = nullptr;
  gui::GTextField* lock_font = nullptr;
  gui::GTextField* titleText_ = nullptr;
  gui::GObject* upText_ = nullptr;  // the button's "time" text, which tells the shield is up
  std::uint32_t closeTimer_ = 0;    // the announcement's close, 5.5 s after it opened
};
