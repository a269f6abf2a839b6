#pragma once
// The screen: window size in pixels, the notch strip at the top (the safe area), and the
// mapping between the 640 x 1136 design and pixels. The design area is scaled by the content
// scale s = min(width / 640, height / 1136), so all of it stays visible, and centred in the
// usable area below the notch; the other axis gets the extra room.
#include "engine/vector2.h"

namespace engine {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

class Screen {
 public:
  static constexpr int kDesignWidth = 640;
  static constexpr int kDesignHeight = 1136;
  // Sleep time-out value meaning "never dim the display".
  static constexpr int kNeverSleep = -1;

  // Window size in pixels (each at least 1); recomputes the scale and the offset.
  void SetSize(int widthPx, int heightPx);
  // Pixels lost at the top to a notch, clamped to [0, height - 1].
  void SetNotchHeight(int px);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int NotchHeight() const { return notch_; }
  // A strip along the bottom kept for a banner, `designUnits` high at the content scale (0:
  // none); the design is fitted into the space above it.
  void SetBottomStrip(float designUnits);
  // The bottom strip in pixels (0 when there is none).
  int BottomStripHeight() const { return strip_; }
  // Height between the notch and the bottom strip, in pixels.
  int UsableHeight() const { return height_ - notch_ - strip_; }
  // The usable area in pixels: the whole window minus the notch and the bottom strip.
  PixelRect SafeArea() const { return {0, notch_, width_, UsableHeight()}; }

  // Content scale: pixels per design unit.
  float ContentScale() const { return scale_; }
  // Pixel position of the design origin (top-left of the 640 x 1136 area).
  Vector2 DesignOffset() const { return offset_; }
  // Pixel position -> design units, undoing the offset and the scale.
  Vector2 ToDesign(Vector2 pixel) const { return (pixel - offset_) / scale_; }
  // Design units -> pixel position.
  Vector2 ToPixel(Vector2 design) const { return offset_ + design * scale_; }
  // Design units -> interface-root units (the root's origin is the window's top-left corner
  // and one unit is `ContentScale()` pixels; windows sit at the centre of the usable area).
  Vector2 DesignToInterface(Vector2 design) const { return design + offset_ / scale_; }

  // How long the display may stay idle before it dims, in seconds; kNeverSleep for never.
  // Kept as a value only: a desktop window does not dim the display.
  void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
  int SleepTimeout() const { return sleepTimeout_; }

  // The display's refresh rate in frames per second (kDefaultRefreshRate until the window's
  // display says; 0 or less, for a display that does not tell, keeps the rate as it was).
  static constexpr int kDefaultRefreshRate = 60;
  void SetRefreshRate(int hz) {
    if (hz > 0) refreshRate_ = hz;
  }
  int RefreshRate() const { return refreshRate_; }

  // Back to a 640 x 1136 window without a notch.
  void Reset();

  // The content scale for a screen of the given size: min(w / 640, h / 1136).
  static float ScaleFor(int widthPx, int heightPx);

  static Screen& inst();

 private:
  void Update();

  int width_ = kDesignWidth;
  int height_ = kDesignHeight;
  int notch_ = 0;
  float stripUnits_ = 0.0f;
  int strip_ = 0;
  float scale_ = 1.0f;
  Vector2 offset_;
  int sleepTimeout_ = 0;
  int refreshRate_ = kDefaultRefreshRate;
};

}  // namespace engine
