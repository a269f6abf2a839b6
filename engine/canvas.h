#pragma once
// The canvas: anti-aliased 2D drawing (cairo) into an ARGB32 pixel buffer. Coordinates are
// user units, mapped to pixels by the transform stack (identity at start: 1 unit = 1 pixel).
// Pixels are premultiplied ARGB32 in native byte order (0xAARRGGBB per 32-bit word).
// The same drawing calls on the same size give the same bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas_color.h"
#include "engine/vector2.h"

namespace engine {

class Image;
class TextLayout;

class Canvas {
 public:
  // A canvas that owns its pixels, cleared to transparent; nullptr when w or h is not positive.
  static std::unique_ptr<Canvas> Create(int width, int height);
  // A canvas that draws into the caller's buffer (kept by the caller, at least stride * height
  // bytes). The stride must suit ARGB32 (Canvas::MinStride(width) or more, a multiple of 4);
  // nullptr otherwise.
  static std::unique_ptr<Canvas> WrapPixels(std::uint8_t* data, int width, int height, int stride);
  // Smallest stride accepted for a given width in pixels.
  static int MinStride(int width);

  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const;
  // Finishes pending drawing and gives the pixels (premultiplied ARGB32).
  std::uint8_t* Pixels();
  // Tells the canvas that the caller changed the pixels behind its back.
  void MarkDirty();
  // Premultiplied 0xAARRGGBB at pixel (x, y); 0 outside.
  std::uint32_t PixelAt(int x, int y);

  // Fills the whole buffer (ignores transform, clip and alpha).
  void Clear(Color color);

  // Transform, clip and global alpha stack.
  void Save();
  void Restore();
  void Translate(float dx, float dy);
  void Scale(float sx, float sy);
  // Rotation in radians, clockwise on screen (y grows downwards).
  void Rotate(float radians);
  // Multiplies the global alpha (in [0, 1]) that every later drawing uses, until Restore.
  void MultiplyAlpha(float alpha);
  float Alpha() const { return alpha_[depth_]; }
  // Intersects the clip with a rectangle in user units.
  void ClipRect(float x, float y, float w, float h);
  // Maps a point of user space to pixels.
  Vector2 UserToDevice(Vector2 p) const;

  // Shapes; widths are in user units.
  void FillRect(float x, float y, float w, float h, Color color);
  void StrokeRect(float x, float y, float w, float h, float lineWidth, Color color);
  void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
  void StrokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth,
                         Color color);
  void FillEllipse(float cx, float cy, float rx, float ry, Color color);
  void StrokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, Color color);
  void FillCircle(float cx, float cy, float r, Color color) { FillEllipse(cx, cy, r, r, color); }
  // A disc of radius r shaded by a radial gradient: `inner` at the focus (fx, fy), through
  // `middle` halfway, to `outer` at the rim (a lit sphere when the focus is off centre).
  void FillCircleRadial(float cx, float cy, float r, float fx, float fy, Color inner, Color middle,
                        Color outer);
  // Polygon of n points (closed); nothing for n < 3.
  void FillPolygon(const Vector2* points, int n, Color color);
  void StrokePolygon(const Vector2* points, int n, float lineWidth, Color color);
  // A line with round caps; a dash > 0 draws dashes of that length separated by `gap`.
  void DrawLine(Vector2 a, Vector2 b, float lineWidth, Color color, float dash = 0.0f,
                float gap = 0.0f);
  // An arc of a circle from angle a0 to a1 (radians, clockwise from +x).
  void StrokeArc(float cx, float cy, float r, float a0, float a1, float lineWidth, Color color);
  // A pie slice from a0 to a1 (radians, clockwise from +x).
  void FillPie(float cx, float cy, float r, float a0, float a1, Color color);

  // Composites a picture with its top-left corner at (x, y) in its own size (pixels = units).
  void DrawImage(const Image& image, float x, float y, float alpha = 1.0f);
  // Composites a picture stretched into the rectangle (x, y, w, h).
  void DrawImage(const Image& image, float x, float y, float w, float h, float alpha = 1.0f);
  // Composites a picture centred on (cx, cy), scaled by `scale` and rotated by `radians`.
  void DrawImageCentered(const Image& image, float cx, float cy, float scale, float radians,
                         float alpha = 1.0f);

  // Draws a laid-out text with the top-left of its layout box at (x, y).
  void DrawText(const TextLayout& layout, float x, float y, Color color);
  // The same with an outline of `outlineWidth` units around the glyphs (drawn under the fill).
  void DrawText(const TextLayout& layout, float x, float y, Color color, float outlineWidth,
                Color outline);

  // Writes the pixels as a PNG file; false (with one error log line) when that fails.
  bool SavePng(const std::string& path);

  // The underlying cairo context, for engine code only.
  void* NativeContext() const { return cr_; }

 private:
  friend class Image;
  Canvas() = default;
  static std::unique_ptr<Canvas> FromSurface(void* surface, int width, int height);
  void SetSource(Color color);

  static constexpr int kMaxDepth = 64;
  void* surface_ = nullptr;  // cairo_surface_t
  void* cr_ = nullptr;       // cairo_t
  int width_ = 0;
  int height_ = 0;
  int depth_ = 0;
  int overflow_ = 0;  // Save calls beyond kMaxDepth, matched by Restore calls
  float alpha_[kMaxDepth + 1] = {1.0f};
};

}  // namespace engine
