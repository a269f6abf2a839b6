/*
 * Plots level difficulty as a picture: the level number runs across, the share of wins runs up,
 * and the result is saved to a path. The highest level in the bands and the levels sets the
 * horizontal scale, and two small mappings turn data into pixels for the grid, targets, dots and
 * curves alike. Painting order matters, because later shapes cover earlier ones: the grid goes
 * first, then the targets, dots, curves and legend.
 */
#include "tools/level_check/curve_png.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/canvas.h"
#include "engine/canvas_color.h"
#include "engine/text_layout.h"

using engine::Canvas;
using engine::Color;
using engine::TextLayout;
using engine::Vector2;

namespace {

constexpr int kW = 1200, kH = 600;
constexpr float kLeft = 70, kRight = 30, kTop = 50, kBottom = 60;

void Label(Canvas& c, const std::string& text, float x, float y, float size, Color color) {
  TextLayout t;
  t.SetFontSize(size);
  t.SetText(text);
  c.DrawText(t, x, y, color);
}

}  // namespace

bool DrawCurvePng(const std::string& path, const std::vector<CurveBand>& bands,
                  const std::vector<CurveLevel>& levels, const std::string& title) {
  std::unique_ptr<Canvas> c = Canvas::Create(kW, kH);
  if (!c) return false;
  c->Clear(Color::White());
  // Starting at 1 keeps the division by the highest level valid when both lists are empty.
  int last = 1;
  for (const CurveBand& b : bands) last = std::max(last, b.to);
  for (const CurveLevel& l : levels) last = std::max(last, l.level);
  const float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
  auto X = [&](double level) { return kLeft + static_cast<float>(level / last) * plotW; };
  // Pixel y grows downwards, so the share is flipped: with a plot 490 high, 0.35 lands at 50 +
  // 0.65 * 490 = 368.5.
  auto Y = [&](double share) { return kTop + static_cast<float>(1.0 - share) * plotH; };
  // Grid: every 10 % and every 100 levels.
  const Color grid = Color::Hex(0xdddddd);
  for (int p = 0; p <= 10; ++p) {
    c->DrawLine({kLeft, Y(p / 10.0)}, {kW - kRight, Y(p / 10.0)}, 1, grid);
    Label(*c, std::to_string(p * 10) + " %", 8, Y(p / 10.0) - 8, 13, Color::Hex(0x555555));
  }
  for (int l = 0; l <= last; l += 100) {
    c->DrawLine({X(l), kTop}, {X(l), kTop + plotH}, 1, grid);
    Label(*c, std::to_string(l), X(l) - 10, kTop + plotH + 6, 13, Color::Hex(0x555555));
  }
  // The targets: 35 % first try and 70 % with help per band; 15 % for any level.
  c->DrawLine({kLeft, Y(0.35)}, {kW - kRight, Y(0.35)}, 1.5f, Color::Hex(0x1f77b4, 0.6f), 6);
  c->DrawLine({kLeft, Y(0.70)}, {kW - kRight, Y(0.70)}, 1.5f, Color::Hex(0x2ca02c, 0.6f), 6);
  c->DrawLine({kLeft, Y(0.15)}, {kW - kRight, Y(0.15)}, 1.0f, Color::Hex(0xd62728, 0.5f), 3);
  // Each level's first-try rate as a faint dot.
  for (const CurveLevel& l : levels) {
    c->FillCircle(X(l.level), Y(l.firstTry), 1.8f, Color::Hex(0x1f77b4, 0.35f));
  }
  // The member pointer picks which rate to plot, so one routine serves three curves. Points sit at
  // band middles (1 to 100 gives 50.5); a single band gets a dot and no line.
  auto line = [&](double CurveBand::*field, Color color) {
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
      const CurveBand& a = bands[i];
      const CurveBand& b = bands[i + 1];
      c->DrawLine({X((a.from + a.to) / 2.0), Y(a.*field)}, {X((b.from + b.to) / 2.0), Y(b.*field)},
                  3, color);
    }
    for (const CurveBand& b : bands) c->FillCircle(X((b.from + b.to) / 2.0), Y(b.*field), 4, color);
  };
  // First try comes last so that it stays on top where curves cross.
  line(&CurveBand::bot, Color::Hex(0x7f7f7f));
  line(&CurveBand::helped, Color::Hex(0x2ca02c));
  line(&CurveBand::firstTry, Color::Hex(0x1f77b4));
  Label(*c, title, kLeft, 12, 18, Color::Black());
  // The legend sits in the bottom margin, below the level numbers.
  const float ly = kH - 28;
  c->FillRect(kLeft, ly + 6, 20, 4, Color::Hex(0x1f77b4));
  Label(*c, "player model, first try (dots: each level)", kLeft + 26, ly - 2, 14, Color::Black());
  c->FillRect(kLeft + 380, ly + 6, 20, 4, Color::Hex(0x2ca02c));
  Label(*c, "with tools and continues", kLeft + 406, ly - 2, 14, Color::Black());
  c->FillRect(kLeft + 640, ly + 6, 20, 4, Color::Hex(0x7f7f7f));
  Label(*c, "exact bot", kLeft + 666, ly - 2, 14, Color::Black());
  Label(*c, "levels", kW - kRight - 50, kTop + plotH + 6, 13, Color::Hex(0x555555));
  return c->SavePng(path);
}
