/*
 * Draws shapes, pictures and text with cairo and Pango onto an ARGB32 pixel surface. A typical
 * drawing call sets its colour, scaled by the current entry of an alpha stack, builds a path and
 * fills or strokes it, which also empties the path for the next call. Save and Restore move
 * cairo's own state and that alpha stack together, so they must be paired. Text is rendered once
 * into a picture kept with its layout and composited from there while its key stays the same. An
 * Image owns a canvas to draw into and a pattern over the same surface, which DrawImage uses as
 * its source.
 */
#include "engine/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/data_folder.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "engine/text_picture.h"

namespace engine {
namespace {

cairo_t* Cr(void* p) {
  return static_cast<cairo_t*>(p);
}
cairo_surface_t* Surf(void* p) {
  return static_cast<cairo_surface_t*>(p);
}

// Adds a path and leaves painting to the caller. The radius is cut to half the shorter side, so a
// 100 x 20 box asked for 30 gets 10 and ends in half circles; zero or less gives a plain
// rectangle.
void RoundedRectPath(cairo_t* cr, float x, float y, float w, float h, float r) {
  r = std::fmax(0.0f, std::fmin(r, std::fmin(w, h) * 0.5f));
  if (r <= 0.0f) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  constexpr double kHalfPi = M_PI / 2.0;
  // Without a new sub-path the first arc would be joined to any current point by a line. Between
  // the arcs that joining is wanted: it draws the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kHalfPi, 0.0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0.0, kHalfPi);
  cairo_arc(cr, x + r, y + h - r, r, kHalfPi, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * kHalfPi);
  cairo_close_path(cr);
}

// A radius of zero or less adds nothing to the path, so the caller's fill or stroke paints
// nothing.
void EllipsePath(cairo_t* cr, float cx, float cy, float rx, float ry) {
  if (rx <= 0.0f || ry <= 0.0f) return;
  cairo_new_sub_path(cr);
  if (rx == ry) {
    cairo_arc(cr, cx, cy, rx, 0.0, 2.0 * M_PI);
  } else {
    // A unit circle under a stretched matrix gives the ellipse. The matrix is restored before the
    // caller strokes, which keeps the line width even all round; the path itself survives the
    // restore.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_restore(cr);
  }
  cairo_close_path(cr);
}

// Reads pts[0] unconditionally, so callers check the pointer and count first. Closing the path
// makes a stroke draw the edge from the last point back to the first.
void PolygonPath(cairo_t* cr, const Vector2* pts, int n) {
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

}  // namespace

int Canvas::MinStride(int width) {
  return cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
}

// Takes over the surface: it is destroyed here on failure and by the canvas's destructor
// otherwise. Cairo reports a failed creation through the surface's status, not through a null
// pointer.
std::unique_ptr<Canvas> Canvas::FromSurface(void* surface, int width, int height) {
  cairo_surface_t* s = Surf(surface);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    Log::Error("canvas: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
               " surface");
    cairo_surface_destroy(s);
    return nullptr;
  }
  std::unique_ptr<Canvas> c(new Canvas());
  c->surface_ = s;
  c->cr_ = cairo_create(s);
  c->width_ = width;
  c->height_ = height;
  cairo_set_antialias(Cr(c->cr_), CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_join(Cr(c->cr_), CAIRO_LINE_JOIN_ROUND);
  return c;
}

std::unique_ptr<Canvas> Canvas::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("canvas: size must be positive");
    return nullptr;
  }
  return FromSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), width, height);
}

// Cairo draws straight into `data` without copying or freeing it, so the buffer must outlive the
// canvas. Cairo also needs rows that start on 4-byte boundaries, hence the check on the stride.
std::unique_ptr<Canvas> Canvas::WrapPixels(std::uint8_t* data, int width, int height, int stride) {
  if (data == nullptr || width <= 0 || height <= 0 || stride < MinStride(width) ||
      stride % 4 != 0) {
    Log::Error("canvas: unusable pixel buffer");
    return nullptr;
  }
  return FromSurface(
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride), width,
      height);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(Cr(cr_));
  if (surface_) cairo_surface_destroy(Surf(surface_));
}

int Canvas::Stride() const {
  return cairo_image_surface_get_stride(Surf(surface_));
}

// The flush makes cairo finish pending drawing before the memory is touched. Code that writes
// through the pointer must call MarkDirty before drawing with cairo again.
std::uint8_t* Canvas::Pixels() {
  cairo_surface_flush(Surf(surface_));
  return cairo_image_surface_get_data(Surf(surface_));
}

void Canvas::MarkDirty() {
  cairo_surface_mark_dirty(Surf(surface_));
}

// Returns the native 32-bit word, alpha in the top byte, then red, green and blue already
// multiplied by alpha: half-transparent red reads 0x80800000. Positions outside the canvas read 0.
std::uint32_t Canvas::PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  std::uint8_t* row = Pixels() + static_cast<std::ptrdiff_t>(y) * Stride();
  std::uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

// Replaces every pixel, alpha included, whatever transform and clip are in force; the SOURCE
// operator overwrites instead of blending. The alpha stack is not applied.
void Canvas::Clear(Color color) {
  cairo_t* cr = Cr(cr_);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The new level starts with the alpha of the one below. Beyond kMaxDepth cairo's state is still
// saved, but alpha gets no new entry and overflow_ counts the level.
void Canvas::Save() {
  cairo_save(Cr(cr_));
  if (depth_ < kMaxDepth) {
    alpha_[depth_ + 1] = alpha_[depth_];
    ++depth_;
  } else {
    ++overflow_;
  }
}

void Canvas::Restore() {
  // Levels counted in overflow_ are the innermost, so they unwind first: after kMaxDepth + 2
  // saves, two restores pass before depth_ falls.
  if (overflow_ > 0) {
    --overflow_;
  } else if (depth_ > 0) {
    --depth_;
  } else {
    return;  // unbalanced Restore: ignore rather than upset cairo
  }
  cairo_restore(Cr(cr_));
}

void Canvas::Translate(float dx, float dy) {
  cairo_translate(Cr(cr_), dx, dy);
}
void Canvas::Scale(float sx, float sy) {
  // A zero scale makes cairo's matrix singular and the context unusable; keep it tiny instead.
  if (std::fabs(sx) < 1e-6f) sx = 1e-6f;
  if (std::fabs(sy) < 1e-6f) sy = 1e-6f;
  cairo_scale(Cr(cr_), sx, sy);
}
// A positive angle turns clockwise on screen, because y grows downwards.
void Canvas::Rotate(float radians) {
  cairo_rotate(Cr(cr_), radians);
}
// The factor is clamped to [0, 1], so alpha can only fall within a level: 0.5 inside 0.5 draws at
// 0.25. Restore brings back the outer value.
void Canvas::MultiplyAlpha(float alpha) {
  alpha_[depth_] *= std::fmin(1.0f, std::fmax(0.0f, alpha));
}
// The rectangle is intersected with the clip already in force, so a clip can only shrink until
// Restore.
void Canvas::ClipRect(float x, float y, float w, float h) {
  cairo_rectangle(Cr(cr_), x, y, w, h);
  cairo_clip(Cr(cr_));
}

Vector2 Canvas::UserToDevice(Vector2 p) const {
  double x = p.x, y = p.y;
  cairo_user_to_device(Cr(cr_), &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Canvas::SetSource(Color c) {
  cairo_set_source_rgba(Cr(cr_), c.r, c.g, c.b, c.a * alpha_[depth_]);
}

void Canvas::FillRect(float x, float y, float w, float h, Color color) {
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// The line is centred on the edge: a width of 4 reaches 2 units outside the rectangle and 2
// inside.
void Canvas::StrokeRect(float x, float y, float w, float h, float lineWidth, Color color) {
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  cairo_rectangle(cr, x, y, w, h);
  cairo_stroke(cr);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  RoundedRectPath(cr, x, y, w, h, radius);
  cairo_fill(cr);
}

void Canvas::StrokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth,
                               Color color) {
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  RoundedRectPath(cr, x, y, w, h, radius);
  cairo_stroke(cr);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color color) {
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_fill(cr);
}

// The gradient runs from the point (fx, fy) to the circle's rim, with `middle` at 55 percent of
// the way. Its stops do not pass through SetSource, so the stack's alpha is multiplied into each
// here.
void Canvas::FillCircleRadial(float cx, float cy, float r, float fx, float fy, Color inner,
                              Color middle, Color outer) {
  if (r <= 0) return;
  cairo_t* cr = Cr(cr_);
  const double a = alpha_[depth_];
  cairo_pattern_t* pattern = cairo_pattern_create_radial(fx, fy, 0.0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(pattern, 0.0, inner.r, inner.g, inner.b, inner.a * a);
  cairo_pattern_add_color_stop_rgba(pattern, 0.55, middle.r, middle.g, middle.b, middle.a * a);
  cairo_pattern_add_color_stop_rgba(pattern, 1.0, outer.r, outer.g, outer.b, outer.a * a);
  cairo_set_source(cr, pattern);
  EllipsePath(cr, cx, cy, r, r);
  cairo_fill(cr);
  // Drops only this function's reference; the context holds its own until its source is replaced.
  cairo_pattern_destroy(pattern);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, Color color) {
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  EllipsePath(cr, cx, cy, rx, ry);
  cairo_stroke(cr);
}

void Canvas::FillPolygon(const Vector2* points, int n, Color color) {
  if (points == nullptr || n < 3) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  PolygonPath(cr, points, n);
  cairo_fill(cr);
}

void Canvas::StrokePolygon(const Vector2* points, int n, float lineWidth, Color color) {
  if (points == nullptr || n < 2) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  PolygonPath(cr, points, n);
  cairo_stroke(cr);
}

void Canvas::DrawLine(Vector2 a, Vector2 b, float lineWidth, Color color, float dash, float gap) {
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A gap of zero or less falls back to the dash length. Round caps lengthen each dash by half the
  // line width at both ends: dash 10, gap 10 and width 4 show 14 painted and 6 open.
  if (dash > 0.0f) {
    const double pattern[2] = {dash, gap > 0.0f ? gap : dash};
    cairo_set_dash(cr, pattern, 2, 0.0);
  }
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
  // Dash and cap belong to the context and would otherwise carry over into later strokes.
  if (dash > 0.0f) cairo_set_dash(cr, nullptr, 0, 0.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Angles are in radians and the arc runs towards growing angles. Cairo raises an a1 below a0 by
// full turns, so 3π/2 to 0 draws a quarter, not three quarters backwards.
void Canvas::StrokeArc(float cx, float cy, float r, float a0, float a1, float lineWidth,
                       Color color) {
  if (r <= 0.0f) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  cairo_set_line_width(cr, lineWidth);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, a0, a1);
  cairo_stroke(cr);
}

void Canvas::FillPie(float cx, float cy, float r, float a0, float a1, Color color) {
  if (r <= 0.0f) return;
  cairo_t* cr = Cr(cr_);
  SetSource(color);
  // Starting at the centre makes cairo join it to the arc's start; closing the path adds the other
  // straight side.
  cairo_move_to(cr, cx, cy);
  cairo_arc(cr, cx, cy, r, a0, a1);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Canvas::DrawImage(const Image& image, float x, float y, float alpha) {
  DrawImage(image, x, y, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
            alpha);
}

void Canvas::DrawImage(const Image& image, float x, float y, float w, float h, float alpha) {
  if (w <= 0 || h <= 0) return;
  float a = alpha * alpha_[depth_];
  if (a <= 0.0f) return;
  cairo_t* cr = Cr(cr_);
  auto* pattern = static_cast<cairo_pattern_t*>(image.NativePattern());
  // The pattern maps user space to picture pixels: translate then scale.
  cairo_matrix_t m;
  // A picture 100 pixels wide drawn at x = 20 with w = 50 gets scale 2: user x 20 maps to pixel 0
  // and 70 to pixel 100.
  cairo_matrix_init_scale(&m, image.Width() / static_cast<double>(w),
                          image.Height() / static_cast<double>(h));
  cairo_matrix_translate(&m, -x, -y);
  // The matrix is stored in the image's one shared pattern, so each draw has to set it anew.
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr, pattern);
  if (a >= 1.0f) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  } else {
    // Painting with alpha covers the whole clip, so the clip is narrowed to the target rectangle
    // and put back afterwards.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, a);
    cairo_restore(cr);
  }
  // Let go of the picture so that drawing into it later never meets a live reference.
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// The centre becomes the origin before rotating, so the picture turns about its own middle.
void Canvas::DrawImageCentered(const Image& image, float cx, float cy, float scale, float radians,
                               float alpha) {
  float w = image.Width() * scale;
  float h = image.Height() * scale;
  if (radians == 0.0f) {
    DrawImage(image, cx - w * 0.5f, cy - h * 0.5f, w, h, alpha);
    return;
  }
  cairo_t* cr = Cr(cr_);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, radians);
  DrawImage(image, -w * 0.5f, -h * 0.5f, w, h, alpha);
  cairo_restore(cr);
}

namespace {

// Rounds each channel to 8 bits for the text key: red 1, green 0.5, blue 0, alpha 1 gives
// 0xffff8000. Colours that round alike share a picture.
std::uint32_t Packed(Color c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f));
  };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The glyphs at (x, y) of `cr`, over their outline when outlineWidth > 0.
void OutlinedGlyphs(cairo_t* cr, PangoLayout* pl, double x, double y, Color color,
                    float outlineWidth, Color outline, double alpha) {
  if (outlineWidth > 0.0f) {
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, pl);
    cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a * alpha);
    cairo_set_line_width(cr, outlineWidth * 2.0f);  // half of the stroke lies under the fill
    cairo_stroke(cr);
  }
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * alpha);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, pl);
  // Clears the current point left by the move, so the next path does not start from it.
  cairo_new_path(cr);
}

}  // namespace

void Canvas::DrawText(const TextLayout& layout, float x, float y, Color color) {
  DrawText(layout, x, y, color, 0.0f, Color{});
}

void Canvas::DrawText(const TextLayout& layout, float x, float y, Color color, float outlineWidth,
                      Color outline) {
  // An invisible outline loses its width and a missing one its colour, so texts that look alike
  // get the same key.
  if (outline.a <= 0.0f) outlineWidth = 0.0f;
  if (outlineWidth <= 0.0f) outline = Color{};
  // A text fading as a whole keeps its picture: the strongest alpha of its colours moves into
  // the alpha it is composited with.
  const float strongest = std::fmax(color.a, outlineWidth > 0.0f ? outline.a : 0.0f);
  if (strongest <= 0.0f) return;
  // With alphas 0.5 for the fill and 0.25 for the outline, the picture holds 1 and 0.5 and is
  // composited at 0.5. The ratio is kept while the key ignores the fade.
  color.a /= strongest;
  outline.a /= strongest;
  const float alpha = alpha_[depth_] * strongest;
  if (alpha <= 0.0f || layout.Text().empty()) return;
  cairo_t* cr = Cr(cr_);
  auto* pl = static_cast<PangoLayout*>(layout.NativeLayout());
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xy != 0.0 || m.yx != 0.0 || m.xx <= 0.0 || m.yy <= 0.0) {
    // Rotated or mirrored: drawn as paths each time.
    OutlinedGlyphs(cr, pl, x, y, color, outlineWidth, outline, alpha);
    return;
  }
  // Drawn once into a picture of device pixels at the same sub-pixel offset, then composited:
  // turning glyphs into paths and stroking them every frame was half the cost of a frame.
  double dx = x, dy = y;
  cairo_user_to_device(cr, &dx, &dy);
  // Splits the position into whole pixels and a fraction: 10.3 gives 10 and 0.3, -0.25 gives -1
  // and 0.75. Only the fraction enters the key, so a move by whole pixels reuses the picture.
  const double px = std::floor(dx), py = std::floor(dy);
  TextPicture& picture = layout.Picture();
  // Pango changes the serial when the layout changes, which makes an older picture stale.
  const TextPicture::Key key{pango_layout_get_serial(pl),
                             m.xx,
                             m.yy,
                             dx - px,
                             dy - py,
                             Packed(color),
                             Packed(outline),
                             outlineWidth};
  if (picture.surface == nullptr || !(picture.key == key)) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(pl, &ink, &logical);
    // Room for the outline, which reaches outlineWidth beyond the glyphs, plus 2 units for
    // softened edges.
    const double margin = std::fmax(outlineWidth, 0.0f) + 2.0;
    const double left = ink.x / double(PANGO_SCALE) - margin;
    const double top = ink.y / double(PANGO_SCALE) - margin;
    const double right = (ink.x + ink.width) / double(PANGO_SCALE) + margin;
    const double bottom = (ink.y + ink.height) / double(PANGO_SCALE) + margin;
    // Rounds outwards to whole device pixels, relative to the text's origin. With left -3, right
    // 50, scale 2 and fraction 0.3, the edges -5.7 and 100.3 become -6 and 101, so w is 107.
    const int ox = static_cast<int>(std::floor(left * m.xx + key.fracX));
    const int oy = static_cast<int>(std::floor(top * m.yy + key.fracY));
    const int w = static_cast<int>(std::ceil(right * m.xx + key.fracX)) - ox;
    const int h = static_cast<int>(std::ceil(bottom * m.yy + key.fracY)) - oy;
    constexpr int kMaxSide = 8192;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      OutlinedGlyphs(cr, pl, x, y, color, outlineWidth, outline, alpha);
      return;
    }
    // A picture of the same size is drawn over (a label whose number counts up every frame).
    cairo_surface_t* surface = Surf(picture.surface);
    if (surface != nullptr && (cairo_image_surface_get_width(surface) != w ||
                               cairo_image_surface_get_height(surface) != h)) {
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
    // The old surface may just have been destroyed, so the picture lets go of it until the new one
    // is complete.
    picture.surface = nullptr;
    if (surface == nullptr) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* pc = cairo_create(surface);
    // A reused surface still shows the previous text; CLEAR wipes it before OVER draws the glyphs.
    cairo_set_operator(pc, CAIRO_OPERATOR_CLEAR);
    cairo_paint(pc);
    cairo_set_operator(pc, CAIRO_OPERATOR_OVER);
    // Translating before scaling keeps this shift in device pixels, so ink starting at ox lands at
    // the picture's left edge.
    cairo_translate(pc, key.fracX - ox, key.fracY - oy);
    cairo_scale(pc, m.xx, m.yy);
    OutlinedGlyphs(pc, pl, 0.0, 0.0, color, outlineWidth, outline, 1.0);
    cairo_destroy(pc);
    cairo_surface_flush(surface);
    picture.surface = surface;
    picture.key = key;
    picture.offsetX = ox;
    picture.offsetY = oy;
  }
  cairo_save(cr);
  // The picture is already at device scale, and its position is a sum of whole pixels, so it is
  // copied without resampling. The clip stays in force.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, Surf(picture.surface), px + picture.offsetX, py + picture.offsetY);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  // Let go of the picture so that a later change of it never meets a live reference.
  cairo_set_source_rgb(cr, 0, 0, 0);
}

bool Canvas::SavePng(const std::string& path) {
  cairo_surface_flush(Surf(surface_));
  // Encoded in memory and written in one step: a failed or killed write leaves no half file.
  std::string bytes;
  // Cairo hands over the encoded PNG in pieces, which are collected in order.
  auto append = [](void* out, const unsigned char* data, unsigned int size) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), size);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_status_t st = cairo_surface_write_to_png_stream(Surf(surface_), append, &bytes);
  if (st != CAIRO_STATUS_SUCCESS) {
    Log::Error("canvas: cannot write PNG " + path + ": " + cairo_status_to_string(st));
    return false;
  }
  return WriteFileAtomic(path, bytes);
}

// Image -----------------------------------------------------------------------------------

std::unique_ptr<Image> Image::Create(int width, int height) {
  auto canvas = Canvas::Create(width, height);
  if (!canvas) return nullptr;
  std::unique_ptr<Image> img(new Image());
  img->canvas_ = std::move(canvas);
  // The pattern refers to the canvas's surface rather than a copy, so later drawing into the image
  // shows up when it is used.
  cairo_pattern_t* p = cairo_pattern_create_for_surface(Surf(img->canvas_->surface_));
  cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
  img->pattern_ = p;
  return img;
}

Image::~Image() {
  if (pattern_) cairo_pattern_destroy(static_cast<cairo_pattern_t*>(pattern_));
}

// Lends the pattern without passing ownership; it is valid only while the image lives.
void* Image::NativePattern() const {
  return pattern_;
}

}  // namespace engine
