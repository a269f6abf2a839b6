/*
 * Adds up real seconds without a touch and switches the brightness only when the state changes,
 * with isAuto as the memory of that state.
 */
#include "ui/auto_brightness.h"

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "platform/sdk_utils.h"

void AutoBrightness::Update() {
  Step(engine::Clock::inst().UnscaledDeltaTime(), engine::Input::inst().TakeTouched());
}

void AutoBrightness::Step(double seconds, bool touching) {
  _Current += seconds;
  if (_Current > _MaxTime && !isAuto) {
    _Current = 0;
    isAuto = true;
    if (ISDKUtils* bridge = SDKUtils::inst()) bridge->SetApplicationBrightnessTo(kDimmed);
    engine::Clock::inst().SetTargetFrameRate(0);
  }
  // Looked at after the dimming, so a touch in the frame that passes the limit undoes it at once.
  if (!touching) return;
  engine::Clock::inst().SetTargetFrameRate(engine::Screen::inst().RefreshRate());
  if (isAuto) {
    isAuto = false;
    if (ISDKUtils* bridge = SDKUtils::inst()) bridge->SetApplicationBrightnessTo(kSystem);
  }
  _Current = 0;
}
