// The canvas of the browser build: every drawing call goes to a Canvas 2D context (an
// offscreen canvas for pictures, the page's canvas for the frame). The transform is tracked
// here as well, for UserToDevice. Pixels are read back only when asked for.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "engine/web/web_text.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, JsNewCanvas, (int w, int h), { return NF.newCanvas(w, h); });
EM_JS(void, JsFreeCanvas, (int id), { NF.freeCanvas(id); });
EM_JS(void, JsSave, (int id), { NF.canvases[id].ctx.save(); });
EM_JS(void, JsRestore, (int id), { NF.canvases[id].ctx.restore(); });
// setTransform replaces the page's matrix instead of adding to it, so callers send the whole
// tracked matrix and never a single step.
EM_JS(void, JsTransform, (int id, float a, float b, float c, float d, float e, float f), {
  NF.canvases[id].ctx.setTransform(a, b, c, d, e, f);
});
EM_JS(void, JsAlpha, (int id, float a), { NF.canvases[id].ctx.globalAlpha = a; });
EM_JS(void, JsClip, (int id, float x, float y, float w, float h), {
  var ctx = NF.canvases[id].ctx;
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
});
// The identity matrix and the 'copy' mode make the fill replace the pixels, alpha included, where
// ordinary blending would leave old pixels showing through a translucent color. A clip in force
// still limits the area. The save and restore pair brings back the caller's transform, alpha and
// mode.
EM_JS(void, JsClear, (int id, float r, float g, float b, float a), {
  var c = NF.canvases[id];
  var ctx = c.ctx;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'copy';
  ctx.fillStyle = NF.css(r, g, b, a);
  ctx.fillRect(0, 0, c.canvas.width, c.canvas.height);
  ctx.restore();
});
// Shapes: kind 0 rectangle, 1 rounded rectangle, 2 ellipse, 3 pie; fill or stroke.
EM_JS(void, JsShape, (int id, int kind, int stroke, float x, float y, float w, float h, float p,
                      float q, float lineWidth, float r, float g, float b, float a), {
  var ctx = NF.canvases[id].ctx;
  if (kind === 0) {
    ctx.beginPath();
    ctx.rect(x, y, w, h);
  } else if (kind === 1) {
    // p is the corner radius here; for the arc kinds p and q are the start and end angles.
    NF.roundRect(ctx, x, y, w, h, p);
  } else if (kind === 2) {
    ctx.beginPath();
    // For an ellipse x, y is the centre and w, h are the two radii, not a box.
    ctx.ellipse(x, y, w, h, 0, 0, 2 * Math.PI);
  } else if (kind === 3) {
    ctx.beginPath();
    // Starting at the centre and closing the path gives the pie its two straight edges.
    ctx.moveTo(x, y);
    ctx.arc(x, y, w, p, q);
    ctx.closePath();
  } else if (kind === 4) {
    // Kind 4 is an open arc: with no centre point and no closePath, a stroke follows the curve
    // alone.
    ctx.beginPath();
    ctx.arc(x, y, w, p, q);
  }
  if (stroke) {
    ctx.lineWidth = lineWidth;
    ctx.strokeStyle = NF.css(r, g, b, a);
    ctx.stroke();
  } else {
    ctx.fillStyle = NF.css(r, g, b, a);
    ctx.fill();
  }
});
// The gradient runs from the point fx, fy, with radius 0, out to the full circle. Moving that
// point off the centre shifts the highlight while the rim stays where it is.
EM_JS(void, JsRadial, (int id, float cx, float cy, float rad, float fx, float fy, float r0,
                       float g0, float b0, float a0, float r1, float g1, float b1, float a1,
                       float r2, float g2, float b2, float a2), {
  var ctx = NF.canvases[id].ctx;
  var grad = ctx.createRadialGradient(fx, fy, 0, cx, cy, rad);
  grad.addColorStop(0, NF.css(r0, g0, b0, a0));
  grad.addColorStop(0.55, NF.css(r1, g1, b1, a1));
  grad.addColorStop(1, NF.css(r2, g2, b2, a2));
  ctx.fillStyle = grad;
  ctx.beginPath();
  ctx.arc(cx, cy, rad, 0, 2 * Math.PI);
  ctx.fill();
});
// xy arrives as a byte address, while HEAPF32 counts in floats of 4 bytes, hence the shift:
// address 4096 becomes index 1024, and point i lies at 1024 + 2i and the float after it. The
// points are read during the call, so the caller's array need not outlive it.
EM_JS(void, JsPolygon, (int id, const float* xy, int n, int stroke, float lineWidth, float r,
                        float g, float b, float a), {
  var ctx = NF.canvases[id].ctx;
  var f = xy >> 2;
  ctx.beginPath();
  ctx.moveTo(HEAPF32[f], HEAPF32[f + 1]);
  for (var i = 1; i < n; i++) ctx.lineTo(HEAPF32[f + 2 * i], HEAPF32[f + 2 * i + 1]);
  ctx.closePath();
  if (stroke) {
    ctx.lineWidth = lineWidth;
    ctx.strokeStyle = NF.css(r, g, b, a);
    ctx.stroke();
  } else {
    ctx.fillStyle = NF.css(r, g, b, a);
    ctx.fill();
  }
});
// Dash pattern and cap style stay set on a context after a stroke. Both are put back at the end,
// or later outlines from JsShape and JsPolygon would come out dashed or with round ends.
EM_JS(void, JsLine, (int id, float x0, float y0, float x1, float y1, float lineWidth, float dash,
                     float gap, float r, float g, float b, float a), {
  var ctx = NF.canvases[id].ctx;
  ctx.beginPath();
  ctx.moveTo(x0, y0);
  ctx.lineTo(x1, y1);
  ctx.lineWidth = lineWidth;
  ctx.lineCap = 'round';
  if (dash > 0) ctx.setLineDash([dash, gap]);
  ctx.strokeStyle = NF.css(r, g, b, a);
  ctx.stroke();
  if (dash > 0) ctx.setLineDash([]);
  ctx.lineCap = 'butt';
});
// The picture's alpha is multiplied into globalAlpha for this one draw and then taken out again. A
// source handle the page does not know draws nothing.
EM_JS(void, JsImage, (int id, int from, float x, float y, float w, float h, float alpha), {
  var ctx = NF.canvases[id].ctx;
  var src = NF.canvases[from];
  if (!src) return;
  var keep = ctx.globalAlpha;
  ctx.globalAlpha = keep * alpha;
  ctx.drawImage(src.canvas, x, y, w, h);
  ctx.globalAlpha = keep;
});
// Worked example: straight R 255, G 128, B 0 at alpha 128 is stored as the bytes 0, 64, 128, 128,
// which read as the word 0x80804000.
EM_JS(void, JsReadPixels, (int id, int x, int y, int w, int h, std::uint8_t* out), {
  var data = NF.canvases[id].ctx.getImageData(x, y, w, h).data;
  // Straight RGBA to premultiplied 0xAARRGGBB words (bytes B, G, R, A in memory).
  for (var i = 0; i < data.length; i += 4) {
    var a = data[i + 3];
    HEAPU8[out + i] = Math.round(data[i + 2] * a / 255);
    HEAPU8[out + i + 1] = Math.round(data[i + 1] * a / 255);
    HEAPU8[out + i + 2] = Math.round(data[i] * a / 255);
    HEAPU8[out + i + 3] = a;
  }
});
// The reverse of JsReadPixels: color bytes are divided by alpha again, so 64 at alpha 128 becomes
// 128. Rounding can shift faint colors a little on the way there and back. putImageData ignores
// transform, clip and globalAlpha, so the copy lands on the canvas unchanged by drawing state.
EM_JS(void, JsWritePixels, (int id, int w, int h, const std::uint8_t* src), {
  var ctx = NF.canvases[id].ctx;
  var img = ctx.createImageData(w, h);
  var data = img.data;
  for (var i = 0; i < data.length; i += 4) {
    var a = HEAPU8[src + i + 3];
    // Alpha 0 gets factor 0, which avoids a division by zero and stores transparent black.
    var k = a > 0 ? 255 / a : 0;
    // A color byte above its alpha would leave the range: 200 at alpha 100 gives 510, held to 255.
    data[i] = Math.min(255, Math.round(HEAPU8[src + i + 2] * k));
    data[i + 1] = Math.min(255, Math.round(HEAPU8[src + i + 1] * k));
    data[i + 2] = Math.min(255, Math.round(HEAPU8[src + i] * k));
    data[i + 3] = a;
  }
  ctx.putImageData(img, 0, 0);
});
// Decoding ends after this call has returned, when the caller's bytes may be gone, so they are
// copied out of the heap first. The canvas is looked up again on arrival because it may have been
// freed meanwhile. A failed decode leaves the canvas as it was and logs a warning in the console.
EM_JS(void, JsDecodePng, (int id, const char* bytes, int size), {
  var copy = HEAPU8.slice(bytes, bytes + size);
  var blob = new Blob([copy], { type: 'image/png' });
  createImageBitmap(blob).then(function (bitmap) {
    var c = NF.canvases[id];
    if (!c) return;
    c.ctx.drawImage(bitmap, 0, 0);
    NF.picturesArrived = (NF.picturesArrived || 0) + 1;
  }).catch(function () { console.warn('canvas: a picture cannot be decoded'); });
});
// clang-format on

// The state kept beside each canvas: its handle, the transform stack (an affine matrix
// a b c d e f, as Canvas 2D has it) and a pixel copy for Pixels().
struct WebState {
  int id = 0;
  // One matrix per save level, indexed by the canvas's depth_. Save writes level depth_ + 1 while
  // depth_ is below kMaxDepth, so kMaxDepth must not exceed 64.
  float m[65][6];
  std::vector<std::uint8_t> pixels;
  // True while the copy is known to match the canvas. Drawing methods reset it, and the next
  // Pixels() then pays for a new readback; a new drawing method has to do the same.
  bool pixelsFresh = false;
};

// cr_ holds the WebState that FromSurface allocated. There is no null check here, so callers need
// a canvas built that way.
WebState& St(void* cr) {
  return *static_cast<WebState*>(cr);
}

// Sets m to m times the new step, so the newest step acts on a point first. After Scale(2, 2),
// Translate(10, 0) gives e = 2 * 10 = 20 device pixels.
void Multiply(float* m, float a, float b, float c, float d, float e, float f) {
  // The products go to a temporary because each one needs the old values of m.
  const float r[6] = {m[0] * a + m[2] * b, m[1] * a + m[3] * b,        m[0] * c + m[2] * d,
                      m[1] * c + m[3] * d, m[0] * e + m[2] * f + m[4], m[1] * e + m[3] * f + m[5]};
  std::memcpy(m, r, sizeof r);
}

// The casts to unsigned char keep bytes of 0x80 and above from being sign-extended into the higher
// bits. The caller makes sure that at + 3 is inside the view. Bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

}  // namespace

int Canvas::MinStride(int width) {
  return width * 4;
}

// Always makes a fresh page canvas and does not check the size; Create does that. Only matrix
// level 0 is filled, as Save fills each deeper level before it is used.
std::unique_ptr<Canvas> Canvas::FromSurface(void* /*surface*/, int width, int height) {
  std::unique_ptr<Canvas> c(new Canvas());
  auto* state = new WebState();
  state->id = JsNewCanvas(width, height);
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  std::memcpy(state->m[0], identity, sizeof identity);
  c->cr_ = state;
  c->surface_ = nullptr;  // the page's canvas is the surface
  c->width_ = width;
  c->height_ = height;
  return c;
}

std::unique_ptr<Canvas> Canvas::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return FromSurface(nullptr, width, height);
}

std::unique_ptr<Canvas> Canvas::WrapPixels(std::uint8_t*, int, int, int) {
  // The browser's canvases keep their own pixels.
  Log::Error("canvas: a canvas over outside pixels does not exist in the browser");
  return nullptr;
}

Canvas::~Canvas() {
  if (cr_ == nullptr) return;
  // The handle is read out of the state, so the page's canvas is freed before the state is
  // deleted.
  JsFreeCanvas(St(cr_).id);
  delete &St(cr_);
}

int Canvas::Stride() const {
  return width_ * 4;
}

// The buffer belongs to the canvas and dies with it. Edits stay in this copy until MarkDirty sends
// them, and a drawing call in between makes the next Pixels() overwrite them.
std::uint8_t* Canvas::Pixels() {
  WebState& s = St(cr_);
  if (!s.pixelsFresh) {
    // The cast comes first so that the product is computed in size_t and not in int.
    s.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    JsReadPixels(s.id, 0, 0, width_, height_, s.pixels.data());
    s.pixelsFresh = true;
  }
  return s.pixels.data();
}

void Canvas::MarkDirty() {
  // The caller changed the pixels of the copy: they go back to the canvas.
  WebState& s = St(cr_);
  // An empty copy means Pixels() was never called, so there is nothing to send.
  if (!s.pixels.empty()) JsWritePixels(s.id, width_, height_, s.pixels.data());
  // The canvas holds straight color, and the conversion rounds; the next Pixels() reads back what
  // was really stored.
  s.pixelsFresh = false;
}

// Reads one pixel straight from the canvas, bypassing the copy, so edits not yet given to
// MarkDirty are not seen. Outside the canvas the answer is 0. Each call is a readback; for many
// pixels Pixels() is cheaper.
std::uint32_t Canvas::PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  std::uint8_t p[4];
  JsReadPixels(St(cr_).id, x, y, 1, 1, p);
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Canvas::Clear(Color color) {
  St(cr_).pixelsFresh = false;
  JsClear(St(cr_).id, color.r, color.g, color.b, color.a);
}

// The page's save is called at any depth, so that each Save has its Restore there. Beyond
// kMaxDepth the extra levels are only counted in overflow_.
void Canvas::Save() {
  WebState& s = St(cr_);
  JsSave(s.id);
  if (depth_ < kMaxDepth) {
    alpha_[depth_ + 1] = alpha_[depth_];
    std::memcpy(s.m[depth_ + 1], s.m[depth_], sizeof s.m[0]);
    ++depth_;
  } else {
    ++overflow_;
  }
}

void Canvas::Restore() {
  // Levels close in reverse order, so the counted extra ones go first: after two Saves past the
  // limit, two Restores bring overflow_ to 0 before depth_ falls.
  if (overflow_ > 0) {
    --overflow_;
  } else if (depth_ > 0) {
    --depth_;
  } else {
    return;  // unbalanced Restore: ignore it
  }
  JsRestore(St(cr_).id);
}

void Canvas::Translate(float dx, float dy) {
  WebState& s = St(cr_);
  Multiply(s.m[depth_], 1, 0, 0, 1, dx, dy);
  const float* m = s.m[depth_];
  JsTransform(s.id, m[0], m[1], m[2], m[3], m[4], m[5]);
}

void Canvas::Scale(float sx, float sy) {
  if (sx == 0.0f || sy == 0.0f) return;  // a singular matrix would stop all drawing
  WebState& s = St(cr_);
  Multiply(s.m[depth_], sx, 0, 0, sy, 0, 0);
  const float* m = s.m[depth_];
  JsTransform(s.id, m[0], m[1], m[2], m[3], m[4], m[5]);
}

// A positive angle turns the x axis towards the y axis, clockwise on a canvas whose y grows
// downwards: a quarter turn takes (1, 0) to (0, 1).
void Canvas::Rotate(float radians) {
  WebState& s = St(cr_);
  const float c = std::cos(radians);
  const float n = std::sin(radians);
  Multiply(s.m[depth_], c, n, -n, c, 0, 0);
  const float* m = s.m[depth_];
  JsTransform(s.id, m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Alpha is kept on this side and multiplied into each draw, so the page is not told. Factors add
// up within a level, 0.5 twice giving 0.25, and Restore drops them by going back to the outer
// level's value.
void Canvas::MultiplyAlpha(float alpha) {
  alpha_[depth_] *= std::fmax(0.0f, std::fmin(1.0f, alpha));
}

// The rectangle is taken in the current transform and intersected with the clip in force. A clip
// can only shrink; Restore is the way to widen it again.
void Canvas::ClipRect(float x, float y, float w, float h) {
  JsClip(St(cr_).id, x, y, w, h);
}

// After Translate(10, 20) and Scale(2, 2), the point (3, 4) maps to (2 * 3 + 10, 2 * 4 + 20) =
// (16, 28).
Vector2 Canvas::UserToDevice(Vector2 p) const {
  const float* m = St(cr_).m[depth_];
  return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]};
}

// Nothing to set in advance: each drawing call sends its own color.
void Canvas::SetSource(Color) {}

namespace {
// The common path of the simple shapes; what x to q mean depends on kind, as JsShape reads them. A
// fully transparent shape returns before pixelsFresh is reset, so it costs no later readback.
void Shape(void* cr, float alpha, int kind, bool stroke, float x, float y, float w, float h,
           float p, float q, float lineWidth, Color c) {
  const float a = c.a * alpha;
  if (a <= 0.0f) return;
  St(cr).pixelsFresh = false;
  JsShape(St(cr).id, kind, stroke ? 1 : 0, x, y, w, h, p, q, lineWidth, c.r, c.g, c.b, a);
}
}  // namespace

void Canvas::FillRect(float x, float y, float w, float h, Color color) {
  Shape(cr_, alpha_[depth_], 0, false, x, y, w, h, 0, 0, 0, color);
}

void Canvas::StrokeRect(float x, float y, float w, float h, float lineWidth, Color color) {
  Shape(cr_, alpha_[depth_], 0, true, x, y, w, h, 0, 0, lineWidth, color);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
  Shape(cr_, alpha_[depth_], 1, false, x, y, w, h, radius, 0, 0, color);
}

void Canvas::StrokeRoundedRect(float x, float y, float w, float h, float radius, float lineWidth,
                               Color color) {
  Shape(cr_, alpha_[depth_], 1, true, x, y, w, h, radius, 0, lineWidth, color);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Color color) {
  // Canvas 2D throws on a negative radius, so such shapes stop here; a zero radius has no area.
  if (rx <= 0.0f || ry <= 0.0f) return;
  Shape(cr_, alpha_[depth_], 2, false, cx, cy, rx, ry, 0, 0, 0, color);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, Color color) {
  if (rx <= 0.0f || ry <= 0.0f) return;
  Shape(cr_, alpha_[depth_], 2, true, cx, cy, rx, ry, 0, 0, lineWidth, color);
}

void Canvas::FillCircleRadial(float cx, float cy, float r, float fx, float fy, Color inner,
                              Color middle, Color outer) {
  if (r <= 0) return;
  const float a = alpha_[depth_];
  St(cr_).pixelsFresh = false;
  JsRadial(St(cr_).id, cx, cy, r, fx, fy, inner.r, inner.g, inner.b, inner.a * a, middle.r,
           middle.g, middle.b, middle.a * a, outer.r, outer.g, outer.b, outer.a * a);
}

void Canvas::FillPolygon(const Vector2* points, int n, Color color) {
  if (points == nullptr || n < 3) return;
  const float a = color.a * alpha_[depth_];
  if (a <= 0.0f) return;
  St(cr_).pixelsFresh = false;
  // The page reads the points as packed pairs of floats, so padding or an extra member in Vector2
  // would shift every point after the first.
  static_assert(sizeof(Vector2) == 2 * sizeof(float));
  JsPolygon(St(cr_).id, &points[0].x, n, 0, 0, color.r, color.g, color.b, a);
}

void Canvas::StrokePolygon(const Vector2* points, int n, float lineWidth, Color color) {
  // Two points are enough for a stroke, while a fill needs three. The outline is closed back to
  // the first point.
  if (points == nullptr || n < 2) return;
  const float a = color.a * alpha_[depth_];
  if (a <= 0.0f) return;
  St(cr_).pixelsFresh = false;
  JsPolygon(St(cr_).id, &points[0].x, n, 1, lineWidth, color.r, color.g, color.b, a);
}

void Canvas::DrawLine(Vector2 a, Vector2 b, float lineWidth, Color color, float dash, float gap) {
  const float al = color.a * alpha_[depth_];
  if (al <= 0.0f) return;
  St(cr_).pixelsFresh = false;
  // Without a gap the dash length serves for both: dash 6 and gap 0 give 6 on, 6 off. The round
  // caps lengthen each dash by half the line width at both ends, so a width of 4 shows about 10 on
  // and 2 off.
  JsLine(St(cr_).id, a.x, a.y, b.x, b.y, lineWidth, dash, gap > 0.0f ? gap : dash, color.r, color.g,
         color.b, al);
}

void Canvas::StrokeArc(float cx, float cy, float r, float a0, float a1, float lineWidth,
                       Color color) {
  if (r <= 0.0f) return;
  Shape(cr_, alpha_[depth_], 4, true, cx, cy, r, 0, a0, a1, lineWidth, color);
}

void Canvas::FillPie(float cx, float cy, float r, float a0, float a1, Color color) {
  if (r <= 0.0f) return;
  Shape(cr_, alpha_[depth_], 3, false, cx, cy, r, 0, a0, a1, 0, color);
}

void Canvas::DrawImage(const Image& image, float x, float y, float alpha) {
  DrawImage(image, x, y, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
            alpha);
}

void Canvas::DrawImage(const Image& image, float x, float y, float w, float h, float alpha) {
  if (w <= 0 || h <= 0) return;
  const float a = alpha * alpha_[depth_];
  if (a <= 0.0f) return;
  St(cr_).pixelsFresh = false;
  // The source is the picture's own canvas, drawn as it is now; a PNG still being decoded shows as
  // transparent.
  JsImage(St(cr_).id, St(image.canvas().cr_).id, x, y, w, h, a);
}

void Canvas::DrawImageCentered(const Image& image, float cx, float cy, float scale, float radians,
                               float alpha) {
  const float w = image.Width() * scale;
  const float h = image.Height() * scale;
  if (radians == 0.0f) {
    // Without rotation the corner is computed directly and the state is left alone: 100 x 50 at
    // scale 2 around (300, 200) starts at (200, 150).
    DrawImage(image, cx - w * 0.5f, cy - h * 0.5f, w, h, alpha);
    return;
  }
  Save();
  // Translate comes before Rotate so that the picture turns about its own centre; the other way
  // round, the centre would swing about the origin.
  Translate(cx, cy);
  Rotate(radians);
  DrawImage(image, -w * 0.5f, -h * 0.5f, w, h, alpha);
  Restore();
}

void Canvas::DrawText(const TextLayout& layout, float x, float y, Color color) {
  DrawText(layout, x, y, color, 0.0f, Color::Transparent());
}

void Canvas::DrawText(const TextLayout& layout, float x, float y, Color color, float outlineWidth,
                      Color outline) {
  const float a = alpha_[depth_];
  if (a <= 0.0f || layout.Text().empty()) return;
  St(cr_).pixelsFresh = false;
  // An outline with no width or a fully transparent color is passed on as width 0.
  web::DrawLayout(St(cr_).id, layout, x, y, color.WithAlpha(a),
                  outlineWidth > 0.0f && outline.a > 0.0f ? outlineWidth : 0.0f,
                  outline.WithAlpha(a));
}

bool Canvas::SavePng(const std::string& path) {
  Log::Error("canvas: pictures are not written to files in the browser (" + path + ")");
  return false;
}

// Image -----------------------------------------------------------------------------------

std::unique_ptr<Image> Image::Create(int width, int height) {
  auto canvas = Canvas::Create(width, height);
  if (!canvas) return nullptr;
  std::unique_ptr<Image> img(new Image());
  img->canvas_ = std::move(canvas);
  return img;
}

Image::~Image() = default;

void* Image::NativePattern() const {
  return pattern_;  // the browser draws a picture from its canvas: no pattern
}

std::unique_ptr<Image> Image::DecodePng(std::string_view bytes, int maxSide) {
  // The signature and the header chunk are checked here; the browser decodes the rest and
  // paints the picture when it is ready (a frame or two later).
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The size test must stay first: substr throws when it starts past the end, and the reads below
  // go up to byte 23. The explicit length 8 leaves the literal's closing zero out of the
  // comparison.
  if (bytes.size() < 45 || bytes.substr(0, 8) != std::string_view(kSignature, 8) ||
      bytes.substr(12, 4) != "IHDR" || bytes.find("IEND") == std::string_view::npos) {
    return nullptr;
  }
  // In a PNG the header chunk's data starts at byte 16, with the width first and the height after
  // it, both big-endian.
  const std::uint32_t w = BigEndian32(bytes, 16);
  const std::uint32_t h = BigEndian32(bytes, 20);
  // The limit is applied before a canvas is made, so a small file that claims a huge size
  // allocates nothing.
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(maxSide) ||
      h > static_cast<std::uint32_t>(maxSide)) {
    return nullptr;
  }
  auto img = Create(static_cast<int>(w), static_cast<int>(h));
  if (!img) return nullptr;
  // The image is returned at once with its final size, so layout can use it; its pixels stay
  // transparent until the browser has painted them.
  JsDecodePng(St(img->canvas_->cr_).id, bytes.data(), static_cast<int>(bytes.size()));
  return img;
}

}  // namespace engine
