/*
 * Routes touches through a tree of interface objects and composites that tree onto a canvas from
 * cached pictures. A touch is hit-tested once when it begins; its entry in touches_ then carries
 * the pressed object until the lift, where a second hit test decides on a click. Listeners run in
 * the middle of these steps and may free objects or change touches_, so pointers are looked up
 * again or the disposal count is compared after a dispatch. Drawing depends on dirty flags: Draw
 * rebuilds the caches only when a flag, a size change or the caller asks for it.
 */
#include "gui/groot.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/context.h"
#include "engine/image.h"
#include "gui/focus.h"
#include "gui/timers.h"
#include "gui/transition.h"
#include "gui/tween.h"
#include "gui/widgets.h"

namespace gui {

namespace {

// Each game context has a root of its own, made when it is first reached.
engine::LazySlot<GRoot> rootSlot;

}  // namespace

GRoot& GRoot::inst() {
  return rootSlot.Get();
}

GRoot::~GRoot() {
  // The windows (and the stand-ins for missing ones) go while the root is whole: their
  // objects forget touches and caches on it as they are freed.
  CancelTouches();
  RemoveChildren();
  standIns_.clear();
}

GRoot::GRoot() {
  isRoot_ = true;
  SetName("GRoot");
  SetSize(640, 1136);
  layerOrder_ = {kDefaultLayer, 8, 4};
  touches_.reserve(8);
}

// A scale of zero or below falls back to 1, so DrawPass never scales by a non-positive factor.
void GRoot::SetDesignSize(float width, float height, float contentScale) {
  SetSize(width, height);
  contentScale_ = contentScale > 0 ? contentScale : 1.0f;
  MarkDirty();
}

// The pointer leads into touches_ and holds only until an entry is added or erased; look it up
// again after anything that can run a listener.
GRoot::Touch* GRoot::FindTouch(int id) {
  for (auto& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

GObject* GRoot::TouchTarget(int touchId) const {
  for (const auto& t : touches_) {
    if (t.id == touchId) return t.target;
  }
  return nullptr;
}

// Climbs from the object under the point, so with nested lists the inner one takes the wheel and
// the outer one doesn't move.
bool GRoot::Wheel(engine::Vector2 pos, float steps) {
  for (GObject* o = ObjectUnderPoint(pos); o != nullptr; o = o->parent()) {
    if (GList* list = o->AsList()) {
      list->SetScrollPos(list->scrollPos() - steps * GList::kWheelStep);
      return true;
    }
  }
  return false;
}

GObject* GRoot::ObjectUnderPoint(engine::Vector2 pos) {
  if (!touchable()) return nullptr;
  // Runs against the drawing order, last layer and last child first, so what is drawn on top is
  // hit first. With the default order, layer 4 is tried before 8.
  for (auto it = layerOrder_.rbegin(); it != layerOrder_.rend(); ++it) {
    if (!LayerEnabled(*it)) continue;
    for (int i = numChildren() - 1; i >= 0; --i) {
      if (GObject* hit = GetChildAt(i)->HitTest(pos, *it)) return hit;
    }
  }
  return nullptr;
}

void GRoot::ForgetObject(const GObject* object) {
  focus::Forget(object);
  rootSlot.ForEachMade([object](GRoot& root) {
    for (auto& t : root.touches_) {
      // The entry stays with a null target, so later moves and the lift still find their id and
      // simply do nothing more.
      if (t.target == object) t.target = nullptr;
    }
    if (root.live_ == object) {
      root.live_ = nullptr;
      MarkDirty();
    }
  });
}

// Bubbles one event from `target` up to the root. The initiator stays the same while the sender
// changes at each step. It ends early when a listener stops the event or when Call answers false,
// after which not even o->parent() may be read.
void GRoot::Dispatch(GObject* target, EventType type, Touch& touch, engine::Vector2 pos) {
  EventContext ctx;
  ctx.type = type;
  ctx.initiator = target;
  ctx.touchId = touch.id;
  ctx.position = pos;
  int id = touch.id;
  for (GObject* o = target; o != nullptr; o = o->parent()) {
    EventListener* l = nullptr;
    switch (type) {
      case EventType::Click:
        l = &o->onClick;
        break;
      case EventType::TouchBegin:
        l = &o->onTouchBegin;
        break;
      case EventType::TouchMove:
        l = &o->onTouchMove;
        break;
      case EventType::TouchEnd:
        l = &o->onTouchEnd;
        break;
      case EventType::DragStart:
        l = &o->onDragStart;
        break;
      case EventType::DragMove:
        l = &o->onDragMove;
        break;
      case EventType::DragEnd:
        l = &o->onDragEnd;
        break;
      case EventType::Changed:
        return;
    }
    ctx.sender = o;
    if (!l->Call(ctx)) {
      // Something was disposed: the chain above may be gone.
      (void)id;
      return;
    }
    if (ctx.stopped) return;
  }
}

void GRoot::TouchBegin(int touchId, engine::Vector2 pos) {
  // Keeps one entry per id: a begin without an end first finishes the earlier touch, which can
  // still click.
  if (FindTouch(touchId) != nullptr) TouchEnd(touchId, pos);
  GObject* target = ObjectUnderPoint(pos);
  touches_.push_back({touchId, target, pos, pos, false, false});
  if (target == nullptr) return;
  for (GObject* o = target; o != nullptr; o = o->parent()) {
    if (GButton* b = o->AsButton()) {
      b->SetPressed(true);
      break;
    }
  }
  // Dispatch gets a copy because a listener that starts or ends a touch can move or erase the
  // entry.
  Touch copy = touches_.back();
  Dispatch(target, EventType::TouchBegin, copy, pos);
}

void GRoot::TouchMove(int touchId, engine::Vector2 pos) {
  Touch* t = FindTouch(touchId);
  if (t == nullptr) return;
  engine::Vector2 last = t->last;
  t->last = pos;
  // Measured from the start point, not along the path, and never taken back. From (100, 100), a
  // move to (112, 116) is exactly 20 away and still clicks; (113, 116) cancels for good, even if
  // the finger returns.
  if ((pos - t->start).Magnitude() > kClickDistance) t->clickCancelled = true;
  if (t->target == nullptr) return;
  // The finger drags the nearest draggable object at or above the one it pressed.
  GObject* target = t->target;
  while (target != nullptr && !target->draggable()) target = target->parent();
  if (target != nullptr) {
    // Move the object by the finger's motion, in its parent's frame.
    GComponent* p = target->parent();
    engine::Vector2 a = p ? p->GlobalToLocal(last) : last;
    engine::Vector2 b = p ? p->GlobalToLocal(pos) : pos;
    target->SetXY(target->xy() + (b - a));
    Touch copy = *t;
    if (!t->dragging) {
      t->dragging = true;
      Dispatch(target, EventType::DragStart, copy, pos);
      // The listener may have ended this touch or freed its target, so both are checked before
      // going on.
      t = FindTouch(touchId);
      if (t == nullptr || t->target == nullptr) return;
    }
    Dispatch(target, EventType::DragMove, copy, pos);
    t = FindTouch(touchId);
    if (t == nullptr || t->target == nullptr) return;
  }
  Touch copy = *t;
  Dispatch(t->target, EventType::TouchMove, copy, pos);
}

void GRoot::TouchEnd(int touchId, engine::Vector2 pos) {
  Touch* t = FindTouch(touchId);
  if (t == nullptr) return;
  Touch touch = *t;
  // Erased before any event goes out, so listeners see the touch as over. From here ForgetObject
  // can't clear the local copy's target, hence the disposal checks after each dispatch.
  touches_.erase(touches_.begin() + (t - touches_.data()));
  GObject* target = touch.target;
  if (target == nullptr) return;
  GButton* pressed = nullptr;
  for (GObject* o = target; o != nullptr; o = o->parent()) {
    if (GButton* b = o->AsButton()) {
      pressed = b;
      break;
    }
  }
  if (pressed != nullptr) pressed->SetPressed(false);
  std::uint64_t before = DisposalCount();
  if (touch.dragging) {
    Dispatch(target, EventType::DragEnd, touch, pos);
    if (DisposalCount() != before) return;
  }
  Dispatch(target, EventType::TouchEnd, touch, pos);
  if (DisposalCount() != before) return;
  // A click: the finger lifts over the object it pressed, without having wandered off.
  if (touch.clickCancelled || !touchable()) return;
  GObject* under = ObjectUnderPoint(pos);
  bool over = false;
  for (GObject* o = under; o != nullptr; o = o->parent()) {
    if (o == target) {
      over = true;
      break;
    }
  }
  if (!over) return;
  if (pressed != nullptr) {
    // The selection changes before Click goes out, so listeners read the new state. A check button
    // toggles, while a radio button that is already selected stays so.
    if (pressed->mode() == GButton::Mode::Check) pressed->SetSelected(!pressed->selected());
    if (pressed->mode() == GButton::Mode::Radio) pressed->SetSelected(true);
    if (!pressed->sound().empty()) PlayOneShotSound(pressed->sound());
  }
  Dispatch(target, EventType::Click, touch, pos);
}

// Makes no entry in touches_, so TouchTarget finds nothing for this id, and there is no hit test:
// the target gets its events even when covered. A target 100 by 40 is tapped at its local (50,
// 20).
void GRoot::Press(GObject* target) {
  if (target == nullptr) return;
  const engine::Vector2 at = target->LocalToGlobal({target->width() / 2, target->height() / 2});
  Touch touch{kKeyTouchId, target, at, at, false, false};
  GButton* button = nullptr;
  for (GObject* o = target; o != nullptr && button == nullptr; o = o->parent())
    button = o->AsButton();
  const std::uint64_t before = DisposalCount();
  Dispatch(target, EventType::TouchBegin, touch, at);
  if (DisposalCount() != before) return;
  Dispatch(target, EventType::TouchEnd, touch, at);
  if (DisposalCount() != before) return;
  if (button != nullptr) {
    if (button->mode() == GButton::Mode::Check) button->SetSelected(!button->selected());
    if (button->mode() == GButton::Mode::Radio) button->SetSelected(true);
    if (!button->sound().empty()) PlayOneShotSound(button->sound());
  }
  Dispatch(target, EventType::Click, touch, at);
}

void GRoot::CancelClick(int touchId) {
  if (Touch* t = FindTouch(touchId)) t->clickCancelled = true;
}

// Buttons are released, but no TouchEnd or DragEnd event is sent.
void GRoot::CancelTouches() {
  for (auto& t : touches_) {
    for (GObject* o = t.target; o != nullptr; o = o->parent()) {
      if (GButton* b = o->AsButton()) {
        b->SetPressed(false);
        break;
      }
    }
  }
  touches_.clear();
}

// Delayed calls run last, so they see values that tweens and transitions have already moved for
// this frame.
void GRoot::Advance(float seconds) {
  if (seconds < 0) seconds = 0;
  GTween::Update(seconds);
  TransitionRunner::Update(seconds);
  Timers::Update(seconds);
}

bool GRoot::Draw(engine::Canvas& canvas, bool force) {
  // The flag is taken before `force` is looked at, so a forced draw uses it up too and the next
  // frame doesn't redraw for it.
  bool dirty = TakeDirty() || force;
  bool liveDirty = TakeLiveDirty();
  if (!cache_ || cache_->Width() != canvas.Width() || cache_->Height() != canvas.Height()) {
    cache_ = engine::Image::Create(canvas.Width(), canvas.Height());
    overCache_.reset();
    // Both flags are already spent here, but the missing cache makes the next call try again and
    // redraw everything.
    if (!cache_) return false;
    dirty = true;
  }
  // Without a live object, a change of it is a change of everything.
  if (live_ == nullptr && liveDirty) dirty = true;
  if (dirty) {
    engine::Canvas& under = cache_->canvas();
    under.Clear(clearColor_);
    live_ = DrawPass(under, DrawPart::Under, nullptr);
    if (live_ != nullptr) {
      if (!overCache_ || overCache_->Width() != canvas.Width() ||
          overCache_->Height() != canvas.Height()) {
        overCache_ = engine::Image::Create(canvas.Width(), canvas.Height());
      }
      if (overCache_) {
        overCache_->canvas().Clear(engine::Color::Transparent());
        DrawPass(overCache_->canvas(), DrawPart::Over, live_);
      } else {
        // Without a second picture everything goes into the first one, and a later change of the
        // live object then redraws it all.
        live_ = nullptr;
        under.Clear(clearColor_);
        DrawPass(under, DrawPart::All, nullptr);
      }
    }
  }
  canvas.DrawImage(*cache_, 0, 0);
  if (live_ != nullptr) {
    DrawPass(canvas, DrawPart::Live, live_);
    canvas.DrawImage(*overCache_, 0, 0);
  }
  return dirty || liveDirty;
}

const GObject* GRoot::DrawPass(engine::Canvas& c, DrawPart part, const GObject* live) {
  c.Save();
  if (contentScale_ != 1.0f) c.Scale(contentScale_, contentScale_);
  // One context serves all layers, so having passed the live object in one layer still holds in
  // the next ones.
  DrawContext dc{c, kDefaultLayer, false, part, live, false};
  for (int layer : layerOrder_) {
    if (!LayerEnabled(layer)) continue;
    dc.layer = layer;
    for (int i = 0; i < numChildren(); ++i) GetChildAt(i)->Draw(dc);
  }
  c.Restore();
  return part == DrawPart::Under && dc.passedLive ? dc.live : nullptr;
}

void GRoot::SetClearColor(engine::Color c) {
  clearColor_ = c;
  MarkDirty();
}

// A layer left out of the order is neither drawn nor hit, whether enabled or not.
void GRoot::SetLayerOrder(std::vector<int> order) {
  layerOrder_ = std::move(order);
  MarkDirty();
}

void GRoot::SetLayerEnabled(int layer, bool enabled) {
  auto it = std::find(disabledLayers_.begin(), disabledLayers_.end(), layer);
  if (enabled && it != disabledLayers_.end()) disabledLayers_.erase(it);
  // Each layer is listed at most once, so a single erase enables it again.
  if (!enabled && it == disabledLayers_.end()) disabledLayers_.push_back(layer);
  MarkDirty();
}

bool GRoot::LayerEnabled(int layer) const {
  return std::find(disabledLayers_.begin(), disabledLayers_.end(), layer) == disabledLayers_.end();
}

void GRoot::SetSoundVolume(float v) {
  soundVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void GRoot::PlayOneShotSound(std::string_view name, float volumeScale) {
  // Comes before the volume and player checks, so the listener hears muted sounds as well.
  if (!name.empty()) HearSound(name);
  float v = soundVolume_ * volumeScale;
  if (soundPlayer_ == nullptr || name.empty() || v <= 0.0f) return;
  soundPlayer_->PlayOneShot(name, v);
}

void GRoot::Reset() {
  CancelTouches();
  GTween::Clear();
  Timers::Clear();
  RemoveChildren();
  TransitionRunner::Update(0);
  disabledLayers_.clear();
  layerOrder_ = {kDefaultLayer, 8, 4};
  SetTouchable(true);
  // With cache_ gone the next Draw also drops overCache_ and rebuilds what it needs. Size, content
  // scale, sound player, listener and volume survive a reset.
  cache_.reset();
  clearColor_ = engine::Color::Transparent();
  MarkDirty();
}

}  // namespace gui
