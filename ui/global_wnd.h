#pragma once
// The overlay that stays for the whole run: the coin counter and the star counter over every
// screen. It can be raised above the other windows (render layer 8) while coins fly into it.
#include <functional>

#include "engine/vector2.h"
#include "session/main_script.h"
#include "ui_framework/ui_base.h"

namespace gui {
class Controller;
class GImage;
}  // namespace gui

// What the overlay reaches outside itself, set only by app/wiring.cpp.
struct GlobalWndLinks {
  // What a click on the coin counter opens (result screen's shop, continue screen's pause, or
  // the main screen's coin shop), wired with the screens; nothing happens without it.
  std::function<void()> openShop;
};

class GlobalWnd : public UIBase, public IGlobalWnd {
 public:
  // The single overlay (null before it is made).
  static inline GlobalWnd* inst = nullptr;
  // Root position of the centre of the coin icon, taken when the overlay is made.
  static inline engine::Vector2 gold_pos{};
  // The overlay's calls outward; see GlobalWndLinks.
  static inline GlobalWndLinks links;

  // Creates the window "GoldPanel", takes its children and shows the profile's figures.
  GlobalWnd();
  ~GlobalWnd() override;

  gui::GButton* starBtn = nullptr;   // "starBtn": total stars
  gui::GButton* goldBtn = nullptr;   // "gold_btn": coin balance; a click opens a shop
  gui::GObject* _Panel = nullptr;    // "panel": the panel behind the counters
  gui::Controller* _show = nullptr;  // "show": 0 on the home page, 1 elsewhere

  // The coin counter's root position, seen from window `wnd` (the main screen when null):
  // the point relative to wnd's centre, plus offxy.
  static engine::Vector2 GoldPos(const gui::GComponent* wnd);

  // Ignores both figures: shows the profile's total stars and coin balance.
  void SetGlobalData(int coin_num, int star_num) override;
  // Page 1 of "show" when isPage2, else page 0.
  void Show(bool is2Page) override;
  using UIBase::Show;
  // Raises the counters to layer 8 with the coin camera on (isOk), or lowers them to layer 5.
  void SetTopLayer(bool isOk) override;
  void SetTopLayerAndHidden(bool isOk) override { SetTopLayer(isOk); }
  // Whether the coin camera is on (the counters are raised).
  bool coinCamera() const { return coinCamera_; }
  // Click on the coin counter.
  void OnShopWnd();

 private:
  bool coinCamera_ = false;
};
