/*
 * Draws small scenes through Canvas, Image and TextLayout and checks them by reading pixels back
 * as 0xAARRGGBB numbers or by comparing whole pixel buffers. Solid areas are compared exactly,
 * while half-transparent ones get a tolerance of one step and curved edges only a range. Several
 * tests clear to transparent first, so that a pixel of 0 means nothing was drawn there. The text
 * tests also reuse one layout across changes, because what it keeps from an earlier text or look
 * must not leak into the next.
 */
#include "engine/canvas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/text_layout.h"

namespace {

using engine::Canvas;
using engine::Color;

std::uint32_t Alpha(std::uint32_t argb) {
  return argb >> 24;
}

// Starts with an opaque Clear, so the result doesn't depend on what the pixels held before. The
// coordinates suit a 128 by 128 canvas; on a smaller one most of the shapes fall outside.
void DrawScene(Canvas& c) {
  c.Clear(Color::Hex(0x202040));
  c.FillRoundedRect(10, 10, 60, 40, 8, Color::Hex(0xff8800));
  c.FillCircle(100, 30, 20, Color::Hex(0x33cc33, 0.5f));
  engine::Vector2 tri[3] = {{10, 90}, {60, 60}, {60, 110}};
  c.FillPolygon(tri, 3, Color::White());
  c.DrawLine({0, 120}, {128, 120}, 3, Color::Hex(0xffff00), 6, 4);
  engine::TextLayout text;
  text.SetFontSize(18);
  text.SetText("Ninefold 123");
  c.DrawText(text, 4, 60, Color::Black());
}

TEST(Canvas, ShapesLandWhereDrawnAndRespectAlphaClipAndTransform) {
  auto c = Canvas::Create(128, 128);
  ASSERT_TRUE(c);
  c->Clear(Color::Transparent());
  c->FillRect(10, 10, 20, 20, Color::Hex(0xff0000));
  EXPECT_EQ(c->PixelAt(20, 20), 0xffff0000u);
  EXPECT_EQ(c->PixelAt(5, 5), 0u);

  // Global alpha halves, Restore brings it back.
  c->Save();
  c->MultiplyAlpha(0.5f);
  c->FillRect(40, 10, 10, 10, Color::Hex(0x0000ff));
  c->Restore();
  // Half of 255 is 127.5, so rounding may give 127 or 128, and the tolerance accepts both.
  EXPECT_NEAR(static_cast<int>(Alpha(c->PixelAt(45, 15))), 128, 1);
  EXPECT_FLOAT_EQ(c->Alpha(), 1.0f);

  // Clip keeps drawing inside.
  c->Save();
  c->ClipRect(60, 60, 10, 10);
  c->FillRect(50, 50, 40, 40, Color::White());
  c->Restore();
  // Both points lie inside the filled rectangle (50 to 90), but only 65 lies inside the clip (60
  // to 70).
  EXPECT_EQ(c->PixelAt(65, 65), 0xffffffffu);
  EXPECT_EQ(c->PixelAt(55, 55), 0u);

  // Translate + scale move a unit square.
  c->Save();
  // The order matters: translating first puts the unit square at 100 to 110. Scaling first would
  // multiply the offset too and move it to 1000, off the canvas.
  c->Translate(100, 100);
  c->Scale(10, 10);
  c->FillRect(0, 0, 1, 1, Color::Hex(0x00ff00));
  c->Restore();
  EXPECT_EQ(c->PixelAt(105, 105), 0xff00ff00u);
  EXPECT_EQ(c->PixelAt(99, 99), 0u);

  // Unbalanced Restore is harmless.
  c->Restore();
  c->FillCircle(20, 100, 10, Color::White());
  EXPECT_EQ(c->PixelAt(20, 100), 0xffffffffu);
  // Anti-aliased edge: partial coverage on the rim.
  std::uint32_t rim = Alpha(c->PixelAt(29, 100));
  // The circle's edge runs from x = 30 at y = 100 to about 29.95 at y = 101, so this pixel is
  // covered almost fully but not quite.
  EXPECT_GT(rim, 0u);
  EXPECT_LT(rim, 255u);
}

TEST(Canvas, SameDrawingGivesSameBytesAndWrappedBufferMatches) {
  auto a = Canvas::Create(128, 128);
  DrawScene(*a);
  int stride = Canvas::MinStride(128);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride) * 128, 0);
  auto b = Canvas::WrapPixels(buffer.data(), 128, 128, stride);
  ASSERT_TRUE(b);
  DrawScene(*b);
  // The result is dropped; the call is there for its effect on the canvas, since the comparison
  // below reads the buffer directly. That comparison also needs the created canvas to use the same
  // stride as MinStride.
  b->Pixels();
  EXPECT_EQ(std::memcmp(a->Pixels(), buffer.data(), buffer.size()), 0);

  // A stride of 100 bytes can't hold a row of 128 pixels, even at one byte each.
  EXPECT_FALSE(Canvas::WrapPixels(buffer.data(), 128, 128, 100));
  EXPECT_FALSE(Canvas::WrapPixels(nullptr, 128, 128, stride));
  EXPECT_FALSE(Canvas::Create(0, 10));
}

TEST(Canvas, ImageCompositesWithScaleRotationAndAlpha) {
  auto img = engine::Image::Create(8, 8);
  ASSERT_TRUE(img);
  img->canvas().FillRect(0, 0, 8, 8, Color::Hex(0xff0000));
  auto c = Canvas::Create(64, 64);
  c->Clear(Color::Transparent());
  c->DrawImage(*img, 0, 0);
  EXPECT_EQ(c->PixelAt(4, 4), 0xffff0000u);
  EXPECT_EQ(c->PixelAt(9, 9), 0u);
  // The 8 by 8 image is stretched over x 16 to 48 and y 16 to 32. Unscaled it would end at 24, so
  // ink at (40, 24) proves the stretch.
  c->DrawImage(*img, 16, 16, 32, 16, 0.5f);
  EXPECT_NEAR(static_cast<int>(Alpha(c->PixelAt(40, 24))), 128, 1);
  EXPECT_EQ(c->PixelAt(40, 40), 0u);
  // 45 degrees: the corner of a square rotated about its centre reaches further out on the axis.
  c->Clear(Color::Transparent());
  c->DrawImageCentered(*img, 32, 32, 2.0f, 0.785398f);
  // Scale 2 gives a half side of 8 and a half diagonal of about 11.3. Turned by 45 degrees, the
  // square covers points whose two distances from the centre add up to at most 11.3: 7 is inside,
  // 9 + 9 = 18 is outside.
  EXPECT_EQ(Alpha(c->PixelAt(32, 32 - 7)), 255u);
  EXPECT_EQ(Alpha(c->PixelAt(32 - 9, 32 - 9)), 0u);
}

TEST(Canvas, SavePngWritesAFileAndReportsFailure) {
  auto c = Canvas::Create(16, 16);
  DrawScene(*c);
  std::string path = std::string(::testing::TempDir()) + "/canvas_test.png";
  ASSERT_TRUE(c->SavePng(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  // A PNG file starts with the byte 0x89 followed by the letters PNG.
  EXPECT_EQ(sig[1], 'P');
  EXPECT_FALSE(c->SavePng("/nonexistent-dir/x.png"));
}

TEST(TextLayout, MeasuresAlignsAndDetectsDirection) {
  engine::TextLayout t;
  t.SetFontSize(20);
  t.SetText("Hello");
  engine::TextSize one = t.Size();
  EXPECT_GT(one.width, 20.0f);
  EXPECT_GT(one.height, 15.0f);
  EXPECT_FALSE(t.IsRightToLeft());

  t.SetText("هل تريد إنهاء اللعبة");
  EXPECT_TRUE(t.IsRightToLeft());
  // This holds only where a font with the Arabic letters is available.
  EXPECT_EQ(t.UnknownGlyphs(), 0);

  // Wrapping at a narrow width makes the text taller.
  t.SetText("Want to end the game back to the main interface?");
  float single = t.Size().height;
  t.SetWidth(120);
  EXPECT_GT(t.Size().height, single * 2);

  // Left alignment of Arabic stays on the left edge of the box when asked for on screen.
  auto c = Canvas::Create(200, 40);
  engine::TextLayout ar;
  ar.SetFontSize(20);
  ar.SetWidth(200);
  ar.SetText("عربي");
  ar.SetAlign(engine::TextAlign::Left);
  c->Clear(Color::Transparent());
  c->DrawText(ar, 0, 0, Color::Black());
  // Looks for any ink in the columns from x0 up to but not including x1, over the full canvas
  // height. It relies on the transparent Clear before each drawing; without it, the left-aligned
  // word would still be found after the switch to Start.
  auto inkIn = [&](int x0, int x1) {
    for (int y = 0; y < 40; ++y)
      for (int x = x0; x < x1; ++x)
        if (Alpha(c->PixelAt(x, y)) > 0) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(0, 60));
  EXPECT_FALSE(inkIn(140, 200));
  ar.SetAlign(engine::TextAlign::Start);
  c->Clear(Color::Transparent());
  c->DrawText(ar, 0, 0, Color::Black());
  EXPECT_FALSE(inkIn(0, 60));
  EXPECT_TRUE(inkIn(140, 200));
}

TEST(TextLayout, BadMarkupFallsBackToPlainText) {
  engine::TextLayout t;
  t.SetMarkup("<b>bold</b>");
  EXPECT_GT(t.Size().width, 0.0f);
  t.SetMarkup("<b>broken");
  EXPECT_GT(t.Size().width, 0.0f);
  // The bytes 0xff and 0xfe never occur in UTF-8. The space after them also ends the escape, which
  // would otherwise take the "b" as another hex digit.
  t.SetText("\xff\xfe bad utf8");
  EXPECT_GT(t.Size().width, 0.0f);
}

// A label is drawn into a picture once and composited after: each change of what it shows
// (text, size, colours, outline, scale, sub-pixel place, fade) must show, as a layout drawn
// afresh would show it.
TEST(TextLayout, ALabelKeptAsAPictureShowsEveryChange) {
  struct Look {
    std::string text = "Level 12";
    float size = 20;
    Color fill = Color::White();
    Color outline = Color::Hex(0x402000);
    float outlineWidth = 2;
    float scale = 1.5f;
    float x = 10.25f;
    float alpha = 1.0f;
  };
  // Each call uses a new canvas, so only the layout can carry anything from one drawing to the
  // next. The bytes are copied out because the canvas is gone when the lambda returns.
  auto draw = [](engine::TextLayout& t, const Look& look) {
    t.SetFontSize(look.size);
    t.SetText(look.text);
    auto c = Canvas::Create(220, 90);
    c->Clear(Color::Hex(0x204080));
    c->Scale(look.scale, look.scale);
    c->MultiplyAlpha(look.alpha);
    c->DrawText(t, look.x, 5, look.fill, look.outlineWidth, look.outline);
    return std::vector<std::uint8_t>(c->Pixels(), c->Pixels() + c->Stride() * c->Height());
  };
  const Look base;
  engine::TextLayout kept;
  const auto first = draw(kept, base);
  EXPECT_EQ(draw(kept, base), first) << "the same label twice";

  struct Change {
    const char* what;
    Look look;
  };
  Look text = base, size = base, fill = base, outline = base, width = base, scale = base,
       place = base, fade = base, plain = base;
  text.text = "Level 13";
  size.size = 22;
  fill.fill = Color::Hex(0xffd000);
  outline.outline = Color::Hex(0x00a040);
  width.outlineWidth = 3;
  scale.scale = 1.25f;
  // At scale 1.5 the base x of 10.25 lands at 15.375 and this one at 16.125, so the fraction of a
  // pixel changes as well as the whole part.
  place.x = 10.75f;
  fade.alpha = 0.5f;
  plain.outlineWidth = 0;
  const Change changes[] = {{"text", text},       {"size", size},   {"fill", fill},
                            {"outline", outline}, {"width", width}, {"scale", scale},
                            {"place", place},     {"fade", fade},   {"no outline", plain}};
  for (const Change& change : changes) {
    engine::TextLayout fresh;
    const auto expected = draw(fresh, change.look);
    // Guards the next check: if a change made no visible difference, a stale picture would pass
    // unnoticed.
    EXPECT_NE(expected, first) << change.what;
    EXPECT_EQ(draw(kept, change.look), expected) << change.what;
    EXPECT_EQ(draw(kept, base), first) << "back from " << change.what;
  }
}

}  // namespace
