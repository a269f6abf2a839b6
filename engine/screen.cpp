#include "engine/screen.h"

#include <algorithm>

namespace engine {

float Screen::ScaleFor(int widthPx, int heightPx) {
  float sx = static_cast<float>(widthPx) / static_cast<float>(kDesignWidth);
  float sy = static_cast<float>(heightPx) / static_cast<float>(kDesignHeight);
  return std::min(sx, sy);
}

void Screen::SetSize(int widthPx, int heightPx) {
  width_ = std::max(1, widthPx);
  height_ = std::max(1, heightPx);
  notch_ = std::clamp(notch_, 0, height_ - 1);
  Update();
}

void Screen::SetNotchHeight(int px) {
  notch_ = std::clamp(px, 0, height_ - 1);
  Update();
}

void Screen::Update() {
  scale_ = ScaleFor(width_, height_);
  float w = static_cast<float>(width_);
  float usable = static_cast<float>(UsableHeight());
  offset_ = {(w - kDesignWidth * scale_) * 0.5f,
             static_cast<float>(notch_) + (usable - kDesignHeight * scale_) * 0.5f};
}

void Screen::Reset() {
  width_ = kDesignWidth;
  height_ = kDesignHeight;
  notch_ = 0;
  sleepTimeout_ = 0;
  Update();
}

Screen& Screen::inst() {
  static Screen screen;
  return screen;
}

}  // namespace engine
