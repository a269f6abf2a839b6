#pragma once
// Screen figures and render layers shared by the interface code. Static fields only.
#include "engine/vector2.h"

class AppParam {
 public:
  AppParam() = delete;

  // Screen width in pixels, set once by the platform bridge.
  static inline int ScreenWidth = 0;
  // Usable screen height in pixels: the screen height minus FitHeight.
  static inline int ScreenHeight = 0;
  // Pixels lost at the top of the screen to a notch; 0 until the bridge reports one.
  static inline int FitHeight = 0;
  // The shared zero vector, used to reset hit points and normals.
  static inline const engine::Vector2 ZERO{0.0f, 0.0f};

  static constexpr int _LayerUI = 5;  // render layer of the interface
  static constexpr int _Layer3 = 8;   // render layer of the tip window
  static constexpr int _Layer4 = 4;   // render layer of the flying coin icons

  // Interface content scale s = min(width / 640, height / 1136) of the whole screen
  // (ScreenWidth by ScreenHeight + FitHeight); 1 while the screen is unknown.
  static float ContentScale();
  // Usable screen width in interface units: ScreenWidth / s, truncated.
  static int GUIBaseWidth();
  // Usable screen height in interface units: ScreenHeight / s, truncated.
  static int GUIBaseHeight();
};
