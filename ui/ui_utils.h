#pragma once
// Interface animations shared by the windows: coins flying from a point of a window to the coin
// counter, and panels sliding in from the side. Positions are in the frame of the interface
// root (see UIBase), times in seconds of game time.
#include <functional>
#include <string_view>

#include "engine/vector2.h"

namespace gui {
class GObject;
}
class UIBase;

class UIUtils {
 public:
  // Flight time of one coin.
  static constexpr float kCoinFlight = 1.4f;
  // Sound of a coin landing.
  static constexpr const char* kCoinSound = "Sound/line_dingding";

  // One flying coin ("iconfly", its loader "icon" showing the package item iconName when not
  // empty) from startPos to endPos on the coin layer. The overlay is raised and the interface
  // refuses touches; when the coin lands, act runs with touches accepted again (and the landing
  // sound plays only when there is no act, or OnlyLayer is set). When `wnd` is null or closed,
  // act runs at once with no coin. A coin without act gives the touches back on landing when no
  // coin that carries an act is still in flight.
  static void ShowCoin(std::function<void()> act, engine::Vector2 startPos, engine::Vector2 endPos,
                       const UIBase* wnd, std::string_view iconName = {}, bool OnlyLayer = false);
  // Three coins: one at once, one 0.2 s later, and after 0.25 s more one that carries action.
  static void ShowCoins(std::function<void()> action, engine::Vector2 startPos,
                        engine::Vector2 endPos, const UIBase* wnd);
  // Sets temp's x to startX, then after `time` seconds slides it to endx in 0.4 s with a
  // slight overshoot.
  static void MoveXPanel(gui::GObject* temp, float time, float startX, float endx);

  // Coins in flight that carry an action (touches stay refused while there are any).
  static int ActionCoinsInFlight();
  // Forgets every flight (the interface is being taken down with its tweens and calls).
  static void ForgetFlights();
};
