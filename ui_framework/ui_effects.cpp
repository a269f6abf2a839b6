/*
 * Keeps a fixed array of effect slots and one clock shared by all layers. Start takes a slot and
 * stamps it with the current time, Advance moves the clock and frees slots whose life has run out,
 * and a layer's DrawSelf visits its own slots and passes each one's age to DrawUiEffect. Slots
 * point at layers without owning them, so a layer's destructor has to free its slots.
 */
#include "ui_framework/ui_effects.h"

#include "engine/context.h"
#include "engine/scatter.h"
#include "gui/gobject.h"
#include "ui_framework/ui_effects_draw.h"

namespace {

engine::OwnedSlot<UiEffects> effectsSlot;

}  // namespace

UiEffects& UiEffects::inst() {
  return effectsSlot.Get();
}

float UiEffects::LifeOf(PoolType kind) {
  switch (kind) {
    case PoolType::StarEffect:
    case PoolType::SmallStarEffect:
    case PoolType::BlockEffect:
      return 1.0f;
    default:
      return 0.0f;  // fireworks and fireflies show until their user returns them
  }
}

bool UiEffects::Drawn(PoolType kind) {
  switch (kind) {
    case PoolType::StarEffect:
    case PoolType::SmallStarEffect:
    case PoolType::BlockEffect:
    case PoolType::Firework:
    case PoolType::Effect_firefly:
      return true;
    default:
      return false;
  }
}

// The low byte holds the slot plus one, so a handle is never 0, the value for none; slot 0 with
// generation 1 gives 257. kCapacity has to stay at 255 or below to fit that byte.
UiEffects::Handle UiEffects::HandleOf(int slot, std::uint16_t generation) {
  return (static_cast<Handle>(generation) << 8) | static_cast<Handle>(slot + 1);
}

UiEffects::Handle UiEffects::Start(PoolType kind, UiEffectLayer& layer, engine::Vector2 pos,
                                   engine::Vector2 size) {
  if (!Drawn(kind)) return 0;
  int slot = -1;
  for (int i = 0; i < kCapacity && slot < 0; ++i) {
    if (!slots_[static_cast<std::size_t>(i)].InUse()) slot = i;
  }
  if (slot < 0) {
    // Full: the oldest effect that ends by itself gives its place; kept ones never do.
    for (int i = 0; i < kCapacity; ++i) {
      const UiEffect& e = slots_[static_cast<std::size_t>(i)];
      if (e.life > 0.0f && (slot < 0 || e.start < slots_[static_cast<std::size_t>(slot)].start)) {
        slot = i;
      }
    }
    if (slot < 0) return 0;
    // Free takes the old effect off the in-use count before the new one is added, so a full pool
    // stays at kCapacity.
    Free(slots_[static_cast<std::size_t>(slot)]);
  }
  UiEffect& e = slots_[static_cast<std::size_t>(slot)];
  // Free leaves the generation as it was, so this step is what makes handles to the slot's
  // previous effect fail in Find.
  const std::uint16_t generation = static_cast<std::uint16_t>(e.generation + 1);
  e = UiEffect{kind, &layer, pos, size, now_, LifeOf(kind), nextSeed_, generation};
  nextSeed_ = engine::NextScatterSeed(nextSeed_);
  ++inUse_;
  ++started_;
  gui::MarkDirty();
  return HandleOf(slot, generation);
}

const UiEffect* UiEffects::Find(Handle handle) const {
  const int slot = static_cast<int>(handle & 0xFFu) - 1;
  if (slot < 0 || slot >= kCapacity) return nullptr;
  const UiEffect& e = slots_[static_cast<std::size_t>(slot)];
  if (!e.InUse() || HandleOf(slot, e.generation) != handle) return nullptr;
  return &e;
}

bool UiEffects::Live(Handle handle) const {
  return Find(handle) != nullptr;
}

// The slot and its generation stay, so the caller's handle remains good; only place, start time
// and seed change.
bool UiEffects::Restart(Handle handle, engine::Vector2 pos) {
  auto* e = const_cast<UiEffect*>(Find(handle));
  if (e == nullptr) return false;
  e->pos = pos;
  e->start = now_;
  e->seed = nextSeed_;
  nextSeed_ = engine::NextScatterSeed(nextSeed_);
  gui::MarkDirty();
  return true;
}

void UiEffects::Return(Handle& handle) {
  if (auto* e = const_cast<UiEffect*>(Find(handle))) Free(*e);
  handle = 0;
}

void UiEffects::Free(UiEffect& e) {
  e.kind = PoolType::Max;
  e.layer = nullptr;
  --inUse_;
  ++returned_;
  gui::MarkDirty();
}

void UiEffects::Advance(float seconds) {
  if (seconds > 0.0f) now_ += seconds;
  bool showing = false;
  for (UiEffect& e : slots_) {
    if (!e.InUse()) continue;
    const double age = now_ - e.start;
    if (e.life > 0.0f && age >= e.life) {
      Free(e);
    } else if (e.kind != PoolType::Effect_firefly || age < kFireflySeconds) {
      showing = true;
    }
  }
  // One more drawing after the last effect stopped showing wipes it.
  if (showing || shown_) gui::MarkDirty();
  // A firefly past its 1.4 seconds keeps its slot, so no Free asks for the wiping redraw; the
  // value stored here by the previous call does.
  shown_ = showing;
}

void UiEffects::ReturnAll(const UiEffectLayer& layer) {
  for (UiEffect& e : slots_) {
    if (e.InUse() && e.layer == &layer) Free(e);
  }
}

void UiEffects::Clear() {
  for (UiEffect& e : slots_) {
    if (e.InUse()) Free(e);
  }
}

UiEffectLayer::UiEffectLayer() {
  SetTouchable(false);
}

UiEffectLayer::~UiEffectLayer() {
  UiEffects::inst().ReturnAll(*this);
}

void UiEffectLayer::DrawSelf(gui::DrawContext& dc) {
  const UiEffects& effects = UiEffects::inst();
  const double now = effects.Now();
  effects.ForEachOn(*this, [&](const UiEffect& e) {
    // Subtracting in double and narrowing only the small result keeps the age precise however long
    // the clock has run.
    const float age = static_cast<float>(now - e.start);
    if (age >= 0.0f) DrawUiEffect(dc.canvas, e, age);
  });
}
