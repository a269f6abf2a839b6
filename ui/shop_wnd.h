#pragma once
// The shop ("ShopWnd"): three pages — free coins for a rewarded video, the 75 ball skins, and
// the golden aim offer. Skins are bought with coins (two for a video), chosen for play, and the
// skin in use goes to the running game when a shop opened over it closes. The same window is
// the main screen's shop page (entry 0) and an overlay opened from the game, the result and
// continue screens, the tools and the rewards (entries 2, 3, 4).
#include <functional>
#include <memory>
#include <vector>

#include "engine/vector2.h"
#include "progress/economy.h"
#include "progress/shop.h"
#include "ui_framework/ui_base.h"

class TimeEvent;

namespace gui {
class Controller;
class GButton;
class GList;
class GObject;
}  // namespace gui

class ShopWnd : public UIBase {
 public:
  // The gift skin of the ball gift window.
  static constexpr int SendBallIndex = 46;
  static constexpr const char* SendBallString = "32_12_02";
  // Golden aim charges one purchase grants.
  static constexpr int kHJYCharges = economy::kGoldenAimCharges;

  // Pages of the controller "Swtich".
  static constexpr int kFreeCoinsPage = 0;
  static constexpr int kSkinsPage = 1;
  static constexpr int kGoldenAimPage = 2;

  // The open shop, or null.
  static inline ShopWnd* _inst = nullptr;

  // `index`: how it was opened (0 the main screen's page, 2 the game screen, 3 lack of coins or
  // a task, 4 lack of coins in a reward offer); `page`: the page shown first.
  ShopWnd(int index, int page);
  ~ShopWnd() override;

  // Opens a shop over whatever is shown, kept here until it closes (the call for the game
  // screen, the tools, the result screen and the rewards). Answers it.
  static ShopWnd* Open(int index, int page);
  // Drops the shop kept by Open (the interface is being taken down).
  static void DropHeld();

  bool _IsBatching() const override { return false; }
  void close(gui::EventContext* context) override;
  void InitLanguage() override;

  // A rewarded video can be shown, or the player has more than 9 coins.
  static bool CanGet();
  // 50 golden aim charges, granted at once, with an icon flying from `pos` to `endPos` (the
  // coin counter when zero); `_a` runs when it lands.
  static void FlyHJY(const UIBase* _Wnd, engine::Vector2 pos, engine::Vector2 endPos,
                     std::function<void()> _a = nullptr);
  // The gift skin.
  static void SendBall();
  // Pays `coin` with a coin flying to the counter (at once when the window is gone).
  void GetCoin(int coin);

  // The list's handlers for skin `index`: use it, (in use: nothing), buy it, get it free.
  void I_Box(int index);
  void U_Box(int /*index*/) {}
  void M_Box(int index);
  void F_Box(int index);
  // Marks the record of `index` owned.
  void ClaimBox(int index);

  // Run just after the shop has started closing (on the next interface step); may be empty.
  std::function<void()> onClosed;

  // The page shown.
  int Page() const;
  int EntryIndex() const { return _index; }
  const std::vector<shop::BallData>& Records() const { return _BallData; }

 private:
  // The free-coins panel's icon sparkles for a moment as the panel slides in.
  static constexpr float kSparkleSize = 50.0f;
  void PlaceSparkle();
  void RenderItem(int k, gui::GObject* item);
  void OnFreeCoins();
  void OnGoldenAim();
  void Refresh();
  void LabelGoldenAim();

  int _index = 0;
  gui::Controller* _swtich = nullptr;
  gui::GList* ballList = nullptr;
  gui::GButton* free_btn = nullptr;
  gui::GButton* pkg1 = nullptr;
  int freeCoins_ = 0;        // what the free-coins video pays, fixed when the shop is built
  bool videoShown_ = false;  // whether the video offers were last shown available
  std::shared_ptr<TimeEvent> _time;
  std::vector<shop::BallData> _BallData;
};
