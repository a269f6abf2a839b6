/*
 * Turns one pool slot and an age into shapes on a canvas. DrawUiEffect picks the routine by kind:
 * star bursts get a progress from 0 to 1, the others work from the age in seconds. No particle is
 * stored between frames; each position is computed again from the age, the particle's index and
 * scatter values taken from the effect's seed. The reduced-motion setting is read while drawing,
 * so a change shows in effects already running.
 */
#include "ui_framework/ui_effects_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/canvas.h"
#include "engine/scatter.h"
#include "gui/tween.h"
#include "progress/access_settings.h"

namespace {

using engine::Color;
using engine::Scatter;
using engine::Vector2;

constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = kTwoPi / 2;

constexpr Color kGold = Color::Hex(0xFFD84A);
constexpr Color kPaleGold = Color::Hex(0xFFF3B0);
constexpr Color kFirefly = Color::Hex(0xF2FF8C);
constexpr std::array<Color, 5> kSparks = {Color::Hex(0xFF6B6B), Color::Hex(0xFFD84A),
                                          Color::Hex(0x6BE38A), Color::Hex(0x67B7FF),
                                          Color::Hex(0xD98CFF)};

// With reduced motion a third of the particles, and nothing flashes or blinks.
bool Calm() {
  return AccessSettings::Get().reducedMotion();
}
// Integer division turns 22 into 7 and 8 into 2; the lower bound of 1 keeps small counts from
// vanishing and callers that divide by the result from dividing by zero.
int Share(int n) {
  return Calm() ? std::max(1, n / 3) : n;
}

float EaseOut(float t) {
  return gui::Ease(gui::EaseType::QuadOut, std::clamp(t, 0.0f, 1.0f));
}

// A star of `points` points and outer radius r, turned by `turn` radians.
void FillStar(engine::Canvas& c, Vector2 at, float r, int points, float turn, Color colour) {
  // Room for 8 points with an outer and an inner corner each; the min below keeps larger requests
  // inside the array.
  std::array<Vector2, 16> corners{};
  const int n = std::min(points, 8) * 2;
  for (int k = 0; k < n; ++k) {
    // Corners are 45 degrees apart for 4 points, and the last term puts the first one straight up
    // when turn is 0.
    const float a = turn + kPi * static_cast<float>(k) / static_cast<float>(n / 2) - kPi / 2;
    const float radius = k % 2 == 0 ? r : r * 0.42f;
    corners[static_cast<std::size_t>(k)] = at + Vector2{std::cos(a), std::sin(a)} * radius;
  }
  c.FillPolygon(corners.data(), n, colour);
}

// A star lighting up: a flash, a widening ring and little stars flying out.
void DrawStarBurst(engine::Canvas& c, const UiEffect& e, float u, float scale, int sparks) {
  const float fade = 1.0f - u;
  // Growth is complete at u of about 0.77, because EaseOut clamps its input, while the fade runs
  // on to 1.
  const float grow = EaseOut(u * 1.3f);
  if (!Calm()) {
    c.FillCircleRadial(e.pos.x, e.pos.y, scale * (24 + 50 * grow), e.pos.x, e.pos.y,
                       kPaleGold.WithAlpha(0.9f * fade * fade), kGold.WithAlpha(0.35f * fade),
                       Color::Transparent());
  }
  sparks = Share(sparks);
  c.StrokeEllipse(e.pos.x, e.pos.y, scale * (28 + 74 * grow), scale * (28 + 74 * grow),
                  scale * 5 * fade + 0.5f, kGold.WithAlpha(fade));
  for (int i = 0; i < sparks; ++i) {
    const float a = kTwoPi * (static_cast<float>(i) + 0.6f * Scatter(e.seed, i)) / sparks;
    const float dist = scale * (22 + 92 * grow * (0.6f + 0.4f * Scatter(e.seed, i + 31)));
    const Vector2 p = e.pos + Vector2{std::cos(a), std::sin(a)} * dist;
    FillStar(c, p, scale * (11 * fade + 3), 4, a + 3 * u, kPaleGold.WithAlpha(fade));
  }
}

// Fireworks bursting above the result panel, their sparks falling behind it; a new volley
// every cycle while they are kept.
void DrawFireworks(engine::Canvas& c, const UiEffect& e, float age) {
  constexpr int kBursts = 6;
  const int sparksPerBurst = Share(22);
  // The last burst starts at 5 * 0.7 = 3.5 seconds and ends at 5.9, just inside the 6-second
  // cycle; a longer step or life would have it cut off when the next volley begins.
  constexpr float kBurstStep = 0.7f;
  constexpr float kBurstLife = 2.4f;
  const float cycle = UiEffects::kFireworkCycle;
  // At age 7 this gives volley 1 and inCycle 1, so burst 0 is 1 second old, burst 1 is 0.3 and the
  // rest have not started.
  const int n = static_cast<int>(age / cycle);
  const float inCycle = age - static_cast<float>(n) * cycle;
  for (int b = 0; b < kBursts; ++b) {
    const float t = inCycle - kBurstStep * static_cast<float>(b);
    if (t < 0.0f || t >= kBurstLife) continue;
    // Distinct for each burst of each volley while kBursts is at most 16, so a repeated volley
    // takes other scatter values and colours.
    const int id = n * 16 + b;
    const float v = t / kBurstLife;
    // Above the panel, and every third one below it.
    const float top = b % 3 == 2 ? e.size.y - 150 : 40;
    // For this kind e.size is the width and height of the area the bursts spread over, with e.pos
    // as its top left corner.
    const Vector2 centre = e.pos + Vector2{e.size.x * (0.08f + 0.84f * Scatter(e.seed, id)),
                                           top + 110 * Scatter(e.seed, id + 8)};
    const Color colour = kSparks[static_cast<std::size_t>(id) % kSparks.size()];
    const float speed = 150 + 70 * Scatter(e.seed, id + 5);
    // Where a spark is t seconds after its burst: it slows as it spreads and falls.
    auto at = [&](Vector2 dir, float s) {
      return centre + dir * (speed * s * (1 - 0.2f * s / kBurstLife)) + Vector2{0, 90 * s * s};
    };
    const float alpha = std::pow(1 - v, 0.7f);
    if (t < 0.25f && !Calm()) {
      c.FillCircleRadial(centre.x, centre.y, 40, centre.x, centre.y,
                         Color::White().WithAlpha(0.8f * (1 - t / 0.25f)), colour.WithAlpha(0.3f),
                         Color::Transparent());
    }
    for (int i = 0; i < sparksPerBurst; ++i) {
      // The factor 32 gives each burst its own block of scatter keys, enough for its 22 sparks.
      const float a =
          kTwoPi * (static_cast<float>(i) + 0.5f * Scatter(e.seed, id * 32 + i)) / sparksPerBurst;
      const Vector2 dir{std::cos(a), std::sin(a)};
      const Vector2 p = at(dir, t);
      c.DrawLine(at(dir, std::max(0.0f, t - 0.12f)), p, 2.0f, colour.WithAlpha(0.45f * alpha));
      c.FillCircle(p.x, p.y, 3.2f * (1 - v) + 1.0f, colour.WithAlpha(alpha));
    }
  }
}

// Glowing flies that swirl out from the pressed button and blink out.
void DrawFireflies(engine::Canvas& c, const UiEffect& e, float age) {
  // The pool keeps the slot after this time, so nothing is drawn until Restart sets the age back
  // to 0.
  if (age >= UiEffects::kFireflySeconds) return;
  const float u = age / UiEffects::kFireflySeconds;
  const int flies = Share(12);
  for (int i = 0; i < flies; ++i) {
    const float turn = Scatter(e.seed, i) < 0.5f ? 1.0f : -1.0f;
    const float a =
        kTwoPi * (static_cast<float>(i) + Scatter(e.seed, i + 12)) / 12 + turn * 1.8f * age;
    const float r = 30 + 40 * EaseOut(u * 1.5f) * (0.5f + 0.5f * Scatter(e.seed, i + 24));
    const Vector2 p = e.pos + Vector2{std::cos(a) * r, std::sin(a) * r * 0.6f - 26 * age};
    const float blink =
        Calm() ? 1.0f : 0.55f + 0.45f * std::sin(age * 11 + kTwoPi * Scatter(e.seed, i + 36));
    // Full strength for the first half, then a linear fade to 0 at 1.4 seconds; blink swings
    // between 0.1 and 1.
    const float alpha = std::min(1.0f, (1 - u) * 2.0f) * blink;
    c.FillCircleRadial(p.x, p.y, 13, p.x, p.y, kFirefly.WithAlpha(0.85f * alpha),
                       kFirefly.WithAlpha(0.3f * alpha), Color::Transparent());
    c.FillCircle(p.x, p.y, 2.8f, Color::White().WithAlpha(alpha));
  }
}

// Glints twinkling over a box of size e.size around e.pos.
void DrawGlints(engine::Canvas& c, const UiEffect& e, float age) {
  const float u = age / UiEffects::LifeOf(PoolType::BlockEffect);
  const float glow = std::sin(kPi * u);
  const float radius = 0.9f * std::max(e.size.x, e.size.y);
  c.FillCircleRadial(e.pos.x, e.pos.y, radius, e.pos.x, e.pos.y, kPaleGold.WithAlpha(0.5f * glow),
                     kGold.WithAlpha(0.18f * glow), Color::Transparent());
  for (int i = 0; i < Share(8); ++i) {
    // Staggers the glints within the effect's life: with a scatter value of 0 a glint runs from u
    // = 0 to 0.625, with a value of 1 from 0.375 to 1, so even the latest one finishes before the
    // slot is freed.
    const float t = u * 1.6f - 0.6f * Scatter(e.seed, i);
    if (t <= 0.0f || t >= 1.0f) continue;
    const Vector2 p = e.pos + Vector2{(Scatter(e.seed, i + 8) - 0.5f) * 1.4f * e.size.x,
                                      (Scatter(e.seed, i + 16) - 0.5f) * 1.4f * e.size.y};
    FillStar(c, p, 12 * std::sin(kPi * t), 4, 0.0f, Color::White().WithAlpha(0.95f));
  }
}

}  // namespace

void DrawUiEffect(engine::Canvas& c, const UiEffect& e, float age) {
  const float life = UiEffects::LifeOf(e.kind);
  // Kinds that last until returned have life 0; the test avoids dividing by it, and their routines
  // use age instead of u.
  const float u = life > 0.0f ? std::min(1.0f, age / life) : 0.0f;
  switch (e.kind) {
    case PoolType::StarEffect:
      DrawStarBurst(c, e, u, e.size.x, 10);
      break;
    case PoolType::SmallStarEffect:
      DrawStarBurst(c, e, u, 0.45f * e.size.x, 6);
      break;
    case PoolType::Firework:
      DrawFireworks(c, e, age);
      break;
    case PoolType::Effect_firefly:
      DrawFireflies(c, e, age);
      break;
    case PoolType::BlockEffect:
      DrawGlints(c, e, age);
      break;
    default:
      break;
  }
}
