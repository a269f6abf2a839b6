/*
 * Turns recorded effect requests into timed entries, kept packed in the first live_ slots of a
 * fixed array. Take resumes at cursor_ and passes each request to Start; Update frees expired
 * entries by moving the last live one into the gap, so array order says nothing about age. All
 * times come from the caller and must share one clock.
 */
#include "session/board_effects.h"

#include <algorithm>

#include "engine/scatter.h"

float BoardEffects::LifeOf(PoolType kind) {
  switch (kind) {
    case PoolType::ZfxEffect:
      return 0.7f;
    case PoolType::SjxEffect:
    case PoolType::HitTxt:
    case PoolType::BomEffect:
      return 1.0f;
    case PoolType::FireEffect:
      return 0.45f;
    case PoolType::BomBoxEffect:
      return 0.6f;
    case PoolType::AddBallEffect:
      return 0.9f;
    case PoolType::Lipao:
      return 1.8f;
    case PoolType::Firework:
      return 2.2f;
    default:
      return 0.0f;
  }
}

void BoardEffects::Take(const BoardFx& fx, double now, engine::Vector2 boardOrigin) {
  const std::uint64_t total = fx.Total();
  if (total < cursor_) cursor_ = 0;  // the requests were cleared
  // Only the newest Kept() requests can still be read: with total 10 and kept 4, oldest is 6, so a
  // cursor of 3 jumps to 6 and skips three.
  const std::uint64_t oldest = total - fx.Kept();
  for (std::uint64_t i = std::max(cursor_, oldest); i < total; ++i) {
    const FxRequest& r = fx.At(static_cast<std::size_t>(i - oldest));
    engine::Vector2 pos = r.pos;
    if (r.kind == PoolType::ZfxEffect || r.kind == PoolType::SjxEffect) {
      // The flip comes first because boardOrigin is measured with y downwards.
      pos = engine::Vector2{pos.x, -pos.y} - boardOrigin;
    } else if (r.kind == PoolType::BomEffect) {
      pos = pos - boardOrigin;  // the interface's centre
    }
    Start(r.kind, pos, r.dir, r.value, now);
  }
  cursor_ = total;
}

void BoardEffects::Start(PoolType kind, engine::Vector2 pos, engine::Vector2 dir, int value,
                         double now) {
  const float life = LifeOf(kind);
  if (life <= 0.0f) return;
  if (live_ == kCapacity) {
    // The oldest gives its place.
    auto oldest = std::min_element(
        effects_.begin(), effects_.end(),
        [](const BoardEffect& a, const BoardEffect& b) { return a.start < b.start; });
    *oldest = effects_[static_cast<std::size_t>(--live_)];
    ++returned_;
  }
  effects_[static_cast<std::size_t>(live_++)] = {kind, pos, dir, value, now, life, nextSeed_};
  nextSeed_ = engine::NextScatterSeed(nextSeed_);
  ++started_;
}

void BoardEffects::Update(double now) {
  for (int i = 0; i < live_;) {
    BoardEffect& e = effects_[static_cast<std::size_t>(i)];
    // An effect whose start lies ahead of now also ends, so a clock set back leaves none stranded.
    if (now - e.start >= e.life || now < e.start) {
      e = effects_[static_cast<std::size_t>(--live_)];
      ++returned_;
    } else {
      // Advance only past a survivor; a refilled slot holds an entry not yet checked.
      ++i;
    }
  }
}

void BoardEffects::Clear() {
  returned_ += live_;
  live_ = 0;
}
