/*
 * Fits the design into the window and keeps the result ready for the getters and coordinate
 * conversions. Window size, notch and bottom strip are the inputs; their setters clamp what they
 * are given, then Update derives scale, strip pixels and offset from all three together.
 */
#include "engine/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/context.h"

namespace engine {

float Screen::ScaleFor(int widthPx, int heightPx) {
  float sx = static_cast<float>(widthPx) / static_cast<float>(kDesignWidth);
  float sy = static_cast<float>(heightPx) / static_cast<float>(kDesignHeight);
  return std::min(sx, sy);
}

void Screen::SetSize(int widthPx, int heightPx) {
  width_ = std::max(1, widthPx);
  height_ = std::max(1, heightPx);
  // A smaller window can leave the old notch too tall; height_ is at least 1, so the upper bound
  // never drops below 0.
  notch_ = std::clamp(notch_, 0, height_ - 1);
  Update();
}

void Screen::SetNotchHeight(int px) {
  notch_ = std::clamp(px, 0, height_ - 1);
  Update();
}

void Screen::SetBottomStrip(float designUnits) {
  stripUnits_ = designUnits > 0.0f ? designUnits : 0.0f;
  Update();
}

void Screen::Update() {
  scale_ = ScaleFor(width_, height_);
  strip_ = 0;
  if (stripUnits_ > 0.0f) {
    // The design and the strip below it share the height.
    scale_ = std::min(static_cast<float>(width_) / kDesignWidth,
                      static_cast<float>(height_) / (kDesignHeight + stripUnits_));
    strip_ = std::clamp(static_cast<int>(std::lround(stripUnits_ * scale_)), 0,
                        std::max(0, height_ - notch_ - 1));
  }
  float w = static_cast<float>(width_);
  float usable = static_cast<float>(UsableHeight());
  // A 640 x 1336 window with a 100 px notch has scale 1 and 1236 usable pixels, so y is 100 +
  // (1236 - 1136) / 2 = 150.
  offset_ = {(w - kDesignWidth * scale_) * 0.5f,
             static_cast<float>(notch_) + (usable - kDesignHeight * scale_) * 0.5f};
}

void Screen::Reset() {
  width_ = kDesignWidth;
  height_ = kDesignHeight;
  notch_ = 0;
  stripUnits_ = 0.0f;
  sleepTimeout_ = 0;
  refreshRate_ = kDefaultRefreshRate;
  Update();
}

namespace {

// Each context has its own screen.
OwnedSlot<Screen> screenSlot;

}  // namespace

Screen& Screen::inst() {
  return screenSlot.Get();
}

}  // namespace engine
