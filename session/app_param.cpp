#include "session/app_param.h"

#include "engine/screen.h"

float AppParam::ContentScale() {
  if (ScreenWidth <= 0 || ScreenHeight + FitHeight <= 0) return 1.0f;
  return engine::Screen::ScaleFor(ScreenWidth, ScreenHeight + FitHeight);
}

int AppParam::GUIBaseWidth() {
  return static_cast<int>(static_cast<float>(ScreenWidth) / ContentScale());
}

int AppParam::GUIBaseHeight() {
  return static_cast<int>(static_cast<float>(ScreenHeight) / ContentScale());
}
