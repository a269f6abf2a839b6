#pragma once
// Idle dimming: after four minutes without a touch the window dims nearly to black (through
// the bridge's brightness) and the engine draws only its idle frames; the first touch brings
// the system's own brightness and the display's frame rate back.
#include "engine/scene.h"

class AutoBrightness : public engine::Component {
 public:
  static constexpr float _MaxTime = 240.0f;  // seconds without a touch before dimming
  static constexpr float kDimmed = 0.01f;    // the brightness while dimmed
  static constexpr float kSystem = -1.0f;    // the system's own brightness

  // Every drawn frame.
  void Update() override;
  // One frame of `seconds` (real time), with the finger down at some moment of it or not.
  void Step(double seconds, bool touching);

  double _Current = 0;  // seconds since the last touch
  bool isAuto = false;  // the screen is dimmed
};
