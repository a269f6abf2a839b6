#pragma once
// Pictures for the canvas.
#include <memory>
#include <string_view>

#include "engine/canvas.h"

namespace engine {

// A pre-rasterised ARGB picture: draw shapes and text into it once, then composite it many times
// with alpha, scale and rotation. Its size is in pixels; drawn at scale 1 one pixel is one unit.
class Image {
 public:
  // A transparent picture; nullptr when w or h is not positive.
  static std::unique_ptr<Image> Create(int width, int height);
  // The picture of a PNG file's bytes; nullptr when they are not a whole PNG or the picture is
  // wider or taller than `maxSide` pixels (checked before anything is decoded).
  static std::unique_ptr<Image> DecodePng(std::string_view bytes, int maxSide = 4096);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int Width() const { return canvas_->Width(); }
  int Height() const { return canvas_->Height(); }
  // The canvas that draws into the picture.
  Canvas& canvas() { return *canvas_; }
  const Canvas& canvas() const { return *canvas_; }

  // The cairo pattern of the picture, for the canvas only.
  void* NativePattern() const;

 private:
  Image() = default;
  std::unique_ptr<Canvas> canvas_;
  void* pattern_ = nullptr;  // cairo_pattern_t, made once
};

}  // namespace engine
