/*
 * Derives the interface's size from the whole screen, notch included, so a notch shortens the
 * usable height without changing the scale.
 */
#include "session/app_param.h"

#include "engine/context.h"
#include "engine/screen.h"

namespace {

// Each context starts without a screen size (the run sets it).
engine::ValueSlot<int> widthSlot{AppParam::ScreenWidth};
engine::ValueSlot<int> heightSlot{AppParam::ScreenHeight};
engine::ValueSlot<int> notchSlot{AppParam::FitHeight};

}  // namespace

float AppParam::ContentScale() {
  if (ScreenWidth <= 0 || ScreenHeight + FitHeight <= 0) return 1.0f;
  return engine::Screen::ScaleFor(ScreenWidth, ScreenHeight + FitHeight);
}

int AppParam::GUIBaseWidth() {
  return static_cast<int>(static_cast<float>(ScreenWidth) / ContentScale());
}

int AppParam::GUIBaseHeight() {
  // A 1080 x 1920 screen with a notch of 80 has scale 1.6875, so 1840 usable pixels give 1090
  // units.
  return static_cast<int>(static_cast<float>(ScreenHeight) / ContentScale());
}
