/*
 * Draws the game's own adverts from plain shapes and text, at full screen or as a banner, plus a
 * short notice. DrawPanel and the taller banners share DrawCard for the picture, while a low
 * banner gets a strip layout of its own. Text goes through Text(), which keeps one layout per
 * numbered slot between frames. The notice has its own cycle: ShowNotice starts it, Update runs
 * its time down and DrawNotice paints it.
 */
#include "services/house_ad_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/text_layout.h"

namespace services {
namespace {

using engine::Color;

constexpr Color kInk = Color::White();
constexpr Color kBackdrop = Color::Hex(0x141B3A);
constexpr Color kGold = Color::Hex(0xFFC83D);
// DrawBanner indexes this with i + kind, which reaches 4, the last entry, for kind 2. A further
// card kind would need more colours or a wrapped index.
constexpr Color kBrickColors[] = {Color::Hex(0xF05A5A), Color::Hex(0x4FB3F6), Color::Hex(0x7CD96B),
                                  Color::Hex(0xC37BF2), Color::Hex(0xFFA53D)};

struct CardText {
  const char* title;
  const char* line;
};
// The order is tied to DrawCard, which picks the picture by the same index: two brick rows for 0,
// three for 1, ball skins for 2.
constexpr CardText kCardTexts[HouseAdPainter::kCards] = {
    {"Ninefold: 1,000 levels", "Clear the board, win three stars"},
    {"Endless mode", "A new row every round. How far can you go?"},
    {"75 ball skins", "Collect them all in the shop"},
};

}  // namespace

HouseAdPainter::HouseAdPainter() = default;
HouseAdPainter::~HouseAdPainter() = default;

// The reference points at the slot's shared layout, so a later call with the same slot changes it.
// Callers that still need a title's height after laying out the next text must use different
// slots, as DrawCard does with 0 and 1.
engine::TextLayout& HouseAdPainter::Text(int slot, const std::string& text, float size, float width,
                                         bool bold) {
  auto& layout = texts_[slot];
  if (!layout) layout = std::make_unique<engine::TextLayout>();
  layout->SetFontSize(size);
  layout->SetBold(bold);
  layout->SetWidth(width);
  layout->SetAlign(engine::TextAlign::Center);
  layout->SetText(text);
  return *layout;
}

void HouseAdPainter::DrawCard(engine::Canvas& canvas, float x, float y, float w, float h,
                              int card) {
  // C++ keeps the sign in %, so the second step brings negative numbers into range: with three
  // cards, -1 becomes -1 + 3 = 2.
  const int kind = ((card % kCards) + kCards) % kCards;
  canvas.FillRoundedRect(x, y, w, h, std::min(w, h) * 0.06f, Color::Hex(0x232D5C));
  canvas.StrokeRoundedRect(x, y, w, h, std::min(w, h) * 0.06f, 3.0f, kGold);
  // The picture fills the upper part of the card; the title and line go below it.
  const float picH = h * 0.62f;
  const float cx = x + w * 0.5f;
  if (kind == 2) {
    // A row of ball skins.
    const float r = std::min(w / 14.0f, picH / 4.0f);
    for (int i = 0; i < 5; ++i) {
      const float bx = cx + (static_cast<float>(i) - 2.0f) * r * 2.6f;
      canvas.FillCircle(bx, y + picH * 0.55f, r, kBrickColors[i]);
      canvas.StrokeEllipse(bx, y + picH * 0.55f, r, r, 2.0f, kInk);
      canvas.FillCircle(bx - r * 0.3f, y + picH * 0.55f - r * 0.3f, r * 0.25f, kInk);
    }
  } else {
    // Bricks with numbers and a volley of balls rising towards them.
    const int rows = kind == 0 ? 2 : 3;
    // Seven columns of a ninth of the width leave a tile free on each side; the height limit takes
    // over on wide, low cards.
    const float tile = std::min(w / 9.0f, picH / 5.0f);
    const float left = cx - tile * 3.5f;
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < 7; ++col) {
        // Leaves diagonal gaps in the wall: for kind 0 the first row lacks columns 0, 3 and 6, the
        // second 2 and 5.
        if ((row + col + kind) % 3 == 0) continue;
        // One step right moves one colour on and one row down moves two (7 % 5), so bricks that
        // touch sides never match.
        const Color c = kBrickColors[(row * 7 + col) % 5];
        canvas.FillRoundedRect(left + col * tile + 2, y + picH * 0.12f + row * tile + 2, tile - 4,
                               tile - 4, tile * 0.15f, c);
      }
    }
    for (int i = 0; i < 6; ++i) {
      // t runs from 0 to 5/6, so the balls climb from 0.95 to about 0.62 of the picture height
      // while drifting left.
      const float t = static_cast<float>(i) / 6.0f;
      canvas.FillCircle(cx - tile * 2.0f * t, y + picH * (0.95f - 0.4f * t), tile * 0.16f, kInk);
    }
  }
  // Low cards give the title a larger share: 560 high gives 39.2, 160 high gives 32. The floor of
  // 14 only acts below a height of 70.
  const float titleSize = std::max(14.0f, h * (h > 200 ? 0.07f : 0.2f));
  engine::TextLayout& title = Text(0, kCardTexts[kind].title, titleSize, w - 20, true);
  canvas.DrawText(title, x + 10, y + picH, kGold);
  engine::TextLayout& line = Text(1, kCardTexts[kind].line, titleSize * 0.6f, w - 20, false);
  canvas.DrawText(line, x + 10, y + picH + title.Size().height + 4, kInk);
}

void HouseAdPainter::DrawPanel(engine::Canvas& canvas, const PanelView& view) {
  canvas.FillRect(0, 0, 640, 1136, kBackdrop);
  canvas.DrawText(Text(2, "Advertisement · " + view.network, 20, 500, false), 20, 50,
                  Color::Hex(0xA0A8C8));
  DrawCard(canvas, 60, 200, 520, 560, view.card);

  // Countdown and progress.
  const int seconds = static_cast<int>(std::ceil(view.remaining));
  std::string status;
  std::string hint;
  if (view.rewarded) {
    status = view.finished ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
    hint = view.finished ? "You can close this advert" : "Closing now gives no reward";
  } else {
    status = view.finished ? "You can close this advert"
                           : "You can close this in " + std::to_string(seconds) + " s";
  }
  canvas.DrawText(Text(3, status, 30, 560, true), 40, 820, view.finished ? kGold : kInk);
  canvas.FillRoundedRect(60, 890, 520, 18, 9, Color::Hex(0x3A4478));
  // Clamped so that a progress outside 0 to 1 cannot draw past the track; 0.25 gives a bar 130
  // wide.
  canvas.FillRoundedRect(60, 890, 520.0f * static_cast<float>(std::clamp(view.progress, 0.0, 1.0)),
                         18, 9, kGold);
  if (!hint.empty()) {
    canvas.DrawText(Text(4, hint, 22, 560, false), 40, 930, Color::Hex(0xA0A8C8));
  }

  if (view.canClose) {
    // closeX and closeY are the top left corner of a square, and the disc is drawn smaller than
    // it: a size of 60 gives a radius of 24.
    const float r = view.closeSize * 0.5f;
    const float cx = view.closeX + r;
    const float cy = view.closeY + r;
    canvas.FillCircle(cx, cy, r * 0.8f, Color::Black().WithAlpha(0.63f));
    canvas.StrokeEllipse(cx, cy, r * 0.8f, r * 0.8f, 3.0f, kInk);
    const float d = r * 0.35f;
    canvas.DrawLine({cx - d, cy - d}, {cx + d, cy + d}, 5.0f, kInk);
    canvas.DrawLine({cx - d, cy + d}, {cx + d, cy - d}, 5.0f, kInk);
  }
}

void HouseAdPainter::DrawBanner(engine::Canvas& canvas, float x, float y, float w, float h,
                                int card, const std::string& network) {
  canvas.FillRect(x, y, w, h, kBackdrop);
  // Below 150 there is no room for a picture with text under it, so both go side by side. The text
  // starts 110 in and is 40 narrower than the space left.
  if (h < 150) {
    // A strip: a small picture on the left, the card's title and line beside it.
    const int kind = ((card % kCards) + kCards) % kCards;
    for (int i = 0; i < 3; ++i)
      canvas.FillRoundedRect(x + 14 + i * 26, y + h * 0.2f, 22, 22, 4, kBrickColors[i + kind]);
    canvas.FillCircle(x + 52, y + h * 0.78f, 6, kInk);
    engine::TextLayout& title = Text(5, kCardTexts[kind].title, h * 0.32f, w - 150, true);
    canvas.DrawText(title, x + 110, y + h * 0.06f, kGold);
    canvas.DrawText(Text(6, kCardTexts[kind].line, h * 0.25f, w - 150, false), x + 110,
                    y + h * 0.08f + title.Size().height, kInk);
  } else {
    DrawCard(canvas, x, y, w, h, card);
  }
  // Drawn last so that the label stays on top of the card, ending 4 units from the right edge.
  canvas.DrawText(Text(7, "Ad · " + network, 14, 120, false), x + w - 124, y + 2,
                  Color::Hex(0xA0A8C8));
}

// A new notice replaces the one on show and starts the two seconds again.
void HouseAdPainter::ShowNotice(std::string text) {
  notice_ = std::move(text);
  noticeSeconds_ = 2.0;
}

void HouseAdPainter::Update(double realSeconds) {
  noticeSeconds_ = std::max(0.0, noticeSeconds_ - realSeconds);
}

void HouseAdPainter::DrawNotice(engine::Canvas& canvas) {
  if (!NoticeShown()) return;
  canvas.FillRoundedRect(70, 520, 500, 80, 20, Color::Black().WithAlpha(0.75f));
  engine::TextLayout& text = Text(8, notice_, 26, 480, true);
  // 560 is the middle of the box (520 + 80 / 2), so a text 30 high starts at 545.
  canvas.DrawText(text, 80, 560 - text.Size().height * 0.5f, kInk);
}

}  // namespace services
