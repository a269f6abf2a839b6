#pragma once
// The short-lived effects of the interface, drawn by our own code: the star bursts of the
// result screen and of the score bar, the falling fireworks over the result screen, the main
// screen's fireflies and the shop's sparkle.
//
// Every effect lives in one fixed pool from its start until its time is up, or, for the kinds
// that do not end by themselves (fireworks, fireflies), until its user returns it. An effect is
// started on an effect layer: an interface object placed where the effect belongs (under a
// dialog's panel, over a window's stars), which draws the effects started on it in its own frame
// and returns them to the pool when it goes away with its window. Layers never take touches.
// Nothing allocates once the pool exists.
#include <array>
#include <cstdint>

#include "board/pools.h"
#include "engine/vector2.h"
#include "gui/gobject.h"

class UiEffectLayer;

struct UiEffect {
  PoolType kind = PoolType::Max;  // Max: the slot is free
  const UiEffectLayer* layer = nullptr;
  engine::Vector2 pos;           // in the layer's frame
  engine::Vector2 size{1, 1};    // the block effect's width and height; a scale for the others
  double start = 0.0;            // seconds of interface time
  float life = 0.0f;             // seconds; 0 until its user returns it
  std::uint32_t seed = 0;        // spreads its sparks differently from another effect's
  std::uint16_t generation = 0;  // tells a stale handle from the slot's new effect

  bool InUse() const { return kind != PoolType::Max; }
};

class UiEffects {
 public:
  static constexpr int kCapacity = 64;
  // A kept firefly shows this long after each start, then stays taken, drawing nothing.
  static constexpr float kFireflySeconds = 1.4f;
  // The falling fireworks repeat their volley with this period, as long as they are kept.
  static constexpr float kFireworkCycle = 6.0f;
  // Names one started effect; 0 is none. A handle of a returned effect names nothing.
  using Handle = std::uint32_t;

  // The interface's effect pool.
  static UiEffects& inst();

  // How long each kind shows, in seconds; 0 for the kinds that show until returned, and for
  // kinds this pool does not draw.
  static float LifeOf(PoolType kind);
  static bool Drawn(PoolType kind);

  // Starts an effect of `kind` on `layer` at `pos` (the layer's frame). When the pool is full
  // the oldest effect that ends by itself gives its place; 0 when none can.
  Handle Start(PoolType kind, UiEffectLayer& layer, engine::Vector2 pos,
               engine::Vector2 size = {1, 1});
  // Plays a kept effect again from its start, at `pos`; false for a handle that names nothing.
  bool Restart(Handle handle, engine::Vector2 pos);
  // Gives an effect back to the pool and clears the handle.
  void Return(Handle& handle);
  bool Live(Handle handle) const;
  const UiEffect* Find(Handle handle) const;

  // Moves the interface's effect time on and returns the effects whose time is up; asks the
  // interface to redraw while effects show and once after the last.
  void Advance(float seconds);
  double Now() const { return now_; }
  // Returns every effect of a layer (its window closes).
  void ReturnAll(const UiEffectLayer& layer);
  // Returns everything (the interface is taken down).
  void Clear();

  int InUse() const { return inUse_; }
  std::int64_t Started() const { return started_; }
  std::int64_t Returned() const { return returned_; }

  template <class Visit>
  void ForEachOn(const UiEffectLayer& layer, Visit visit) const {
    for (const UiEffect& e : slots_) {
      if (e.InUse() && e.layer == &layer) visit(e);
    }
  }

 private:
  void Free(UiEffect& e);
  static Handle HandleOf(int slot, std::uint16_t generation);

  std::array<UiEffect, kCapacity> slots_{};
  double now_ = 0.0;
  int inUse_ = 0;
  bool shown_ = false;  // the last frame showed effects (the next must clear them)
  std::uint32_t nextSeed_ = 0x51ED2701u;
  std::int64_t started_ = 0;
  std::int64_t returned_ = 0;
};

// An interface object that draws the effects started on it. Add it to the component the
// effects belong to, at the child index that puts them over or under its other children.
class UiEffectLayer : public gui::GObject {
 public:
  UiEffectLayer();
  ~UiEffectLayer() override;

  gui::GObject* HitTest(engine::Vector2, int) override { return nullptr; }

 protected:
  void DrawSelf(gui::DrawContext& dc) override;
};
