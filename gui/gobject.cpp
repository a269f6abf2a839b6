/*
 * Holds the state of an interface object and turns it into drawing, hit tests and events. Setters
 * compare, store and raise a shared dirty flag that the root takes, so a change costs nothing
 * until the next draw. Drawing and touch use the same pivot, scale and rotation maths in opposite
 * directions, and the two must stay in step. Freeing an object raises a process-wide counter,
 * which event dispatch compares before and after callbacks, and then runs the watches left by
 * holders of plain pointers.
 */
#include "gui/gobject.h"

#include <cmath>

#include "engine/canvas.h"
#include "engine/context.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/tween.h"

namespace gui {
namespace {

// Counts every object freed in the process, so that a call can tell whether something was
// disposed while it ran (contexts nest inside calls: this is never set aside).
std::uint64_t g_disposals = 0;
// Whether anything visible changed since the root last drew; each game context has its own.
bool g_dirty = true;
engine::ValueSlot<bool> dirtySlot{g_dirty};
// Whether a live object changed since the root last drew it.
bool g_liveDirty = true;
engine::ValueSlot<bool> liveDirtySlot{g_liveDirty};
// The base text() and icon() return references, so their empty answer needs storage that outlives
// the call.
const std::string kEmpty;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

namespace {

struct Watch {
  const GObject* object;
  void (*onFreed)(void*);
  void* context;
};

std::vector<Watch>& Watches() {
  // Allocated on first use and never freed, so that objects destroyed while the program exits can
  // still look up their watches.
  static std::vector<Watch>* watches = new std::vector<Watch>();
  return *watches;
}

// Runs and drops the watches of an object being freed.
void RunWatches(const GObject* object) {
  std::vector<Watch>& w = Watches();
  for (std::size_t i = 0; i < w.size();) {
    if (w[i].object != object) {
      ++i;
      continue;
    }
    // Copied out and erased before the call: the callback may grow the vector and invalidate its
    // elements, and a watch must fire only once. The index stays put because the next entry slides
    // into this slot; with matches at 1 and 2, both are handled at i = 1.
    Watch hit = w[i];
    w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
    hit.onFreed(hit.context);  // may add or remove watches: the scan goes on from here
  }
}

}  // namespace

// Registrations are not merged: watching the same object twice with one context calls back twice.
void WatchFreed(const GObject* object, void (*onFreed)(void* context), void* context) {
  if (object == nullptr || onFreed == nullptr) return;
  Watches().push_back({object, onFreed, context});
}

// The function is not compared, so one call drops every watch that this context holds on the
// object.
void UnwatchFreed(const GObject* object, void* context) {
  std::erase_if(Watches(),
                [&](const Watch& w) { return w.object == object && w.context == context; });
}

std::uint64_t DisposalCount() {
  return g_disposals;
}
void MarkDirty() {
  g_dirty = true;
}
bool TakeDirty() {
  bool d = g_dirty;
  g_dirty = false;
  return d;
}
void MarkLiveDirty() {
  g_liveDirty = true;
}
bool TakeLiveDirty() {
  bool d = g_liveDirty;
  g_liveDirty = false;
  return d;
}

void GObject::SetLive(bool live) {
  if (live == live_) return;
  live_ = live;
  g_dirty = true;
}

// Each running Call keeps a Frame on its own stack, linked from the innermost outwards. Marking
// them all tells nested calls too that their listener is gone.
EventListener::~EventListener() {
  for (Frame* f = calls_; f != nullptr; f = f->outer) f->alive = false;
}

// Runs the callbacks in order and answers false once any interface object was freed meanwhile, so
// that the caller knows its own pointers may be stale. A callback that only changes the listener
// ends the run early but still gives true.
bool EventListener::Call(EventContext& context) const {
  if (callbacks_.empty()) return true;
  const std::uint64_t before = g_disposals;
  Frame frame;
  frame.outer = calls_;
  calls_ = &frame;
  bool ok = true;
  for (std::size_t i = 0; i < callbacks_.size(); ++i) {
    if (!callbacks_[i]) continue;  // running further out (a nested call)
    // Moved out, not copied: the callback survives its listener's changes without a copy on
    // the heap, and goes back in place when the listener is unchanged.
    EventCallback cb = std::move(callbacks_[i]);
    // Taken after the move and before the call, so a difference afterwards means this callback
    // changed the list, and index i may no longer be its place.
    const std::uint32_t changes = changes_;
    cb(context);
    if (!frame.alive) return false;  // the listener itself was freed: touch nothing of it
    if (changes_ == changes) {
      callbacks_[i] = std::move(cb);
    } else {
      break;  // the callback changed the listener: the list it ran from is gone
    }
    if (g_disposals != before) {
      ok = false;
      break;
    }
  }
  calls_ = frame.outer;
  return ok && g_disposals == before;
}

GObject::GObject() = default;

// Runs after the derived destructors, so by the time the watches fire the object is no more than a
// GObject; a watcher should drop its pointer, not use the object.
GObject::~GObject() {
  ++g_disposals;
  g_dirty = true;
  GTween::Forget(this);
  if (!isRoot_) GRoot::ForgetObject(this);
  TransitionRunner::ForgetObject(this);
  if (!Watches().empty()) RunWatches(this);
}

const std::string& GObject::text() const {
  return kEmpty;
}
const std::string& GObject::icon() const {
  return kEmpty;
}

void GObject::SetXY(float x, float y) {
  if (x == x_ && y == y_) return;
  x_ = x;
  y_ = y;
  g_dirty = true;
}

void GObject::SetSize(float w, float h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  if (w == width_ && h == height_) return;
  float oldW = width_, oldH = height_;
  width_ = w;
  height_ = h;
  g_dirty = true;
  // Called last, so that overrides read the new size from the object and get the old one as
  // arguments.
  OnSizeChanged(oldW, oldH);
}

// x_ and y_ are left alone, so switching asAnchor on shifts the rectangle: with pivot 0.5 and
// width 100 it moves 50 units to the left.
void GObject::SetPivot(float px, float py, bool asAnchor) {
  pivotX_ = px;
  pivotY_ = py;
  pivotAsAnchor_ = asAnchor;
  g_dirty = true;
}

void GObject::SetScale(float sx, float sy) {
  if (sx == scaleX_ && sy == scaleY_) return;
  scaleX_ = sx;
  scaleY_ = sy;
  g_dirty = true;
}

void GObject::SetRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  g_dirty = true;
}

void GObject::SetAlpha(float a) {
  // fmax drops a NaN in favour of 0, so a bad value ends up fully transparent and never reaches
  // the canvas.
  a = std::fmin(1.0f, std::fmax(0.0f, a));
  if (a == alpha_) return;
  alpha_ = a;
  g_dirty = true;
}

void GObject::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  g_dirty = true;
}

void GObject::SetGrayed(bool g) {
  if (g == grayed_) return;
  grayed_ = g;
  g_dirty = true;
}

void GObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  g_dirty = true;
}

// With a parent, the object no longer exists when this returns, so a caller must not touch it
// afterwards.
void GObject::Dispose() {
  if (parent_ != nullptr) parent_->RemoveChild(this);  // the returned owner frees it
}

bool GObject::OnStage() const {
  const GObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o == &GRoot::inst();
}

bool GObject::HasPlainTransform() const {
  return scaleX_ == 1.0f && scaleY_ == 1.0f && rotation_ == 0.0f;
}

// Scales, then rotates about the pivot, then adds the position. Example: a 100 by 50 object at
// (200, 100), pivot (0.5, 0.5), not anchored, turned 90 degrees. Its corner (0, 0) is (-50, -25)
// from the pivot, turns to (25, -50), and lands at (275, 75).
engine::Vector2 GObject::LocalToParent(engine::Vector2 p) const {
  float pw = pivotX_ * width_, ph = pivotY_ * height_;
  float ox = pivotAsAnchor_ ? x_ - pw : x_;
  float oy = pivotAsAnchor_ ? y_ - ph : y_;
  if (HasPlainTransform()) return {p.x + ox, p.y + oy};
  float lx = (p.x - pw) * scaleX_, ly = (p.y - ph) * scaleY_;
  float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
  return {ox + pw + lx * c - ly * s, oy + ph + lx * s + ly * c};
}

// Undoes LocalToParent in reverse order: position, rotation (by the transposed matrix), then
// scale.
engine::Vector2 GObject::ParentToLocal(engine::Vector2 p) const {
  float pw = pivotX_ * width_, ph = pivotY_ * height_;
  float ox = pivotAsAnchor_ ? x_ - pw : x_;
  float oy = pivotAsAnchor_ ? y_ - ph : y_;
  if (HasPlainTransform()) return {p.x - ox, p.y - oy};
  float dx = p.x - ox - pw, dy = p.y - oy - ph;
  float c = std::cos(rotation_ * kDegToRad), s = std::sin(rotation_ * kDegToRad);
  float lx = dx * c + dy * s, ly = -dx * s + dy * c;
  // A scale of zero cannot be inverted. The tiny substitute sends a point one unit off the pivot
  // about a million units away, so a collapsed object is practically never hit.
  float sx = std::fabs(scaleX_) < 1e-6f ? 1e-6f : scaleX_;
  float sy = std::fabs(scaleY_) < 1e-6f ? 1e-6f : scaleY_;
  return {lx / sx + pw, ly / sy + ph};
}

// Stops before applying the root's own transform. For a detached object the result is in the frame
// its topmost ancestor is placed in.
engine::Vector2 GObject::LocalToGlobal(engine::Vector2 p) const {
  const GObject* o = this;
  while (o != nullptr && o != &GRoot::inst()) {
    p = o->LocalToParent(p);
    o = o->parent_;
  }
  return p;
}

engine::Vector2 GObject::GlobalToLocal(engine::Vector2 p) const {
  // Walk from the root down: collect the chain first (depth is small).
  const GObject* chain[64];
  int n = 0;
  for (const GObject* o = this; o != nullptr && o != &GRoot::inst() && n < 64; o = o->parent_) {
    chain[n++] = o;
  }
  // The chain runs from this object outwards, so it is walked backwards: each step needs a point
  // already in the frame of that object's parent.
  for (int i = n - 1; i >= 0; --i) p = chain[i]->ParentToLocal(p);
  return p;
}

void GObject::MakeFullScreen() {
  SetSize(GRoot::inst().width(), GRoot::inst().height());
}

// Single-number properties travel in v.x, even Y, Height and ScaleY; SetProp reads them the same
// way. Progress has no value at this level and gives zeros.
TweenValue GObject::GetProp(TweenProp prop) const {
  TweenValue v;
  switch (prop) {
    case TweenProp::X:
      v.x = x_;
      break;
    case TweenProp::Y:
      v.x = y_;
      break;
    case TweenProp::XY:
      v.x = x_;
      v.y = y_;
      break;
    case TweenProp::Width:
      v.x = width_;
      break;
    case TweenProp::Height:
      v.x = height_;
      break;
    case TweenProp::Size:
      v.x = width_;
      v.y = height_;
      break;
    case TweenProp::ScaleX:
      v.x = scaleX_;
      break;
    case TweenProp::ScaleY:
      v.x = scaleY_;
      break;
    case TweenProp::Scale:
      v.x = scaleX_;
      v.y = scaleY_;
      break;
    case TweenProp::Rotation:
      v.x = rotation_;
      break;
    case TweenProp::Alpha:
      v.x = alpha_;
      break;
    case TweenProp::Progress:
    case TweenProp::None:
      break;
  }
  return v;
}

// Goes through the setters, so that clamping, dirty marking and size notifications also hold for
// animated values.
void GObject::SetProp(TweenProp prop, const TweenValue& v) {
  switch (prop) {
    case TweenProp::X:
      SetX(v.x);
      break;
    case TweenProp::Y:
      SetY(v.x);
      break;
    case TweenProp::XY:
      SetXY(v.x, v.y);
      break;
    case TweenProp::Width:
      SetWidth(v.x);
      break;
    case TweenProp::Height:
      SetHeight(v.x);
      break;
    case TweenProp::Size:
      SetSize(v.x, v.y);
      break;
    case TweenProp::ScaleX:
      SetScale(v.x, scaleY_);
      break;
    case TweenProp::ScaleY:
      SetScale(scaleX_, v.x);
      break;
    case TweenProp::Scale:
      SetScale(v.x, v.y);
      break;
    case TweenProp::Rotation:
      SetRotation(v.x);
      break;
    case TweenProp::Alpha:
      SetAlpha(v.x);
      break;
    case TweenProp::Progress:
    case TweenProp::None:
      break;
  }
}

void GObject::AddGear(Gear gear) {
  gears_.push_back(std::move(gear));
}

void GObject::ApplyGears(const Controller& controller) {
  for (const Gear& g : gears_) {
    if (g.controller != controller.name()) continue;
    int page = controller.selectedIndex();
    // A page outside the list, or one without a value, takes the fallback: with two pages stored
    // and page 3 selected, g.pages is never indexed. The fallback is applied even when its own set
    // flag is false, which is what hides a Display gear.
    const GearValue& v = (page >= 0 && page < static_cast<int>(g.pages.size()) && g.pages[page].set)
                             ? g.pages[page]
                             : g.fallback;
    switch (g.type) {
      case GearType::Display: {
        bool shown = v.set;
        // Kept apart from visible_, so a page change does not undo SetVisible; the object shows
        // only when both agree.
        if (shown != gearDisplayed_) {
          gearDisplayed_ = shown;
          g_dirty = true;
        }
        break;
      }
      case GearType::XY:
        SetXY(v.a, v.b);
        break;
      case GearType::Size:
        SetSize(v.a, v.b);
        break;
      case GearType::Color:
        SetColor(v.color);
        break;
      case GearType::Text:
        SetText(v.text);
        break;
      case GearType::Icon:
        SetIcon(v.text);
        break;
      case GearType::Look:
        SetAlpha(v.a);
        SetRotation(v.b);
        SetGrayed(v.c > 0);
        break;
    }
  }
}

// The caller starts each partial pass with passedLive false, and hands Over and Live the object
// that Under stored in dc.live. For siblings A, L (live), B: Under draws A and stops at L, Over
// skips A and L and draws B, Live draws L alone.
void GObject::Draw(DrawContext& dc) {
  if (!IsShown() || alpha_ <= 0.0f) return;
  bool own = layer_ == dc.layer;
  // Nothing of this subtree on the layer being drawn: skip it.
  if (!own && !UsesLayer(dc.layer)) return;
  // Around a live object: the pass under it stops there, the pass over it draws only what
  // follows it, the live pass only the live object.
  bool drawSelf = own;
  if (dc.part != DrawPart::All) {
    if (dc.passedLive && dc.part != DrawPart::Over) return;
    const bool isLive = own && (dc.part == DrawPart::Under ? live_ : this == dc.live);
    if (isLive) {
      dc.passedLive = true;
      if (dc.part == DrawPart::Under) dc.live = this;
      if (dc.part != DrawPart::Live) return;
      // Switched to All so that the live object's whole subtree is drawn, with no part test
      // stopping it. Live is put back afterwards, and passedLive then makes the following objects
      // return at once.
      dc.part = DrawPart::All;
      Draw(dc);
      dc.part = DrawPart::Live;
      return;
    }
    // Ancestors and earlier objects belong to the Under picture, so their own content is left out.
    // Their transform, alpha and grey still apply, since the object being looked for may be among
    // their children.
    if (dc.part != DrawPart::Under && !dc.passedLive) drawSelf = false;
  }
  engine::Canvas& c = dc.canvas;
  c.Save();
  float pw = pivotX_ * width_, ph = pivotY_ * height_;
  float ox = pivotAsAnchor_ ? x_ - pw : x_;
  float oy = pivotAsAnchor_ ? y_ - ph : y_;
  c.Translate(ox, oy);
  // The same steps as LocalToParent; if one changes without the other, touches no longer land
  // where the object is drawn.
  if (!HasPlainTransform()) {
    c.Translate(pw, ph);
    if (rotation_ != 0.0f) c.Rotate(rotation_ * kDegToRad);
    c.Scale(scaleX_, scaleY_);
    c.Translate(-pw, -ph);
  }
  if (alpha_ < 1.0f) c.MultiplyAlpha(alpha_);
  bool wasGray = dc.gray;
  dc.gray = dc.gray || grayed_;
  if (drawSelf) DrawSelf(dc);
  DrawChildren(dc);
  // The context is shared by the whole pass, so the grey must be put back or it would spread to
  // later siblings.
  dc.gray = wasGray;
  c.Restore();
}

GObject* GObject::HitTest(engine::Vector2 parentPoint, int layer) {
  if (!IsShown() || !touchable_ || layer_ != layer) return nullptr;
  engine::Vector2 local = ParentToLocal(parentPoint);
  return HitSelf(local) ? this : nullptr;
}

bool GObject::HitSelf(engine::Vector2 local) const {
  // The right and bottom edges are outside: at width 100, x = 0 hits and x = 100 does not.
  // Neighbours sharing an edge thus never both claim it, and an object of zero size is never hit.
  return local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_;
}

}  // namespace gui
