#pragma once
// The base of every interface object: geometry in interface units in its parent's frame, pivot,
// scale, rotation, alpha, visibility, touch and render layer, events and gears.
// Objects are owned by their parent component (std::unique_ptr); Dispose removes and frees one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas_color.h"
#include "engine/vector2.h"
#include "gui/event.h"
#include "gui/gear.h"

namespace engine {
class Canvas;
}

namespace gui {

class GComponent;
class GButton;
class GTextField;
class GLoader;
class GGraph;
class GImage;
class GProgressBar;
class GList;
class Controller;

enum class ObjectType { Object, Graph, Image, Text, Loader, Component, Button, ProgressBar, List };

// The render layer of the interface; objects start on it.
inline constexpr int kDefaultLayer = 5;

// How a child follows a change of its parent's size.
enum class Relation {
  None,    // stays where it is
  Fill,    // grows with the parent, keeping its margins
  Center,  // keeps its offset from the parent's centre
  Middle,  // keeps its vertical offset from the parent's centre
  Bottom,  // keeps its distance from the parent's bottom edge
};

// Properties that tweens and transitions drive.
enum class TweenProp {
  None,
  X,
  Y,
  XY,
  Width,
  Height,
  Size,
  ScaleX,
  ScaleY,
  Scale,
  Rotation,
  Alpha,
  Progress
};

struct TweenValue {
  float x = 0, y = 0, z = 0, w = 0;
};

class GObject;

// Which part of the tree a draw pass draws: everything, or, around a live object (one that
// changes on most frames), what lies under it, what lies over it, or the live object alone.
enum class DrawPart { All, Under, Over, Live };

// What a draw pass needs: the canvas, the layer being drawn and whether the object is greyed.
struct DrawContext {
  engine::Canvas& canvas;
  int layer = kDefaultLayer;
  bool gray = false;
  DrawPart part = DrawPart::All;
  const GObject* live = nullptr;  // the live object met (Under) or to meet (Over, Live)
  bool passedLive = false;        // the pass has reached the live object
};

class GObject {
 public:
  GObject();
  virtual ~GObject();
  GObject(const GObject&) = delete;
  GObject& operator=(const GObject&) = delete;

  virtual ObjectType Type() const { return ObjectType::Object; }

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }

  // Position of the top-left corner (or of the pivot when the pivot is the anchor).
  float x() const { return x_; }
  float y() const { return y_; }
  engine::Vector2 xy() const { return {x_, y_}; }
  void SetXY(float x, float y);
  void SetXY(engine::Vector2 p) { SetXY(p.x, p.y); }
  void SetX(float x) { SetXY(x, y_); }
  void SetY(float y) { SetXY(x_, y); }

  float width() const { return width_; }
  float height() const { return height_; }
  void SetSize(float w, float h);
  void SetWidth(float w) { SetSize(w, height_); }
  void SetHeight(float h) { SetSize(width_, h); }

  // Pivot as fractions of the size; scale and rotation turn about it. With asAnchor the
  // position names the pivot's place instead of the top-left corner.
  void SetPivot(float px, float py, bool asAnchor = false);
  engine::Vector2 pivot() const { return {pivotX_, pivotY_}; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }

  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void SetScale(float sx, float sy);
  // Degrees, clockwise on screen.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees);
  // Opacity in [0, 1], multiplied down the tree.
  float alpha() const { return alpha_; }
  void SetAlpha(float a);

  bool visible() const { return visible_; }
  void SetVisible(bool v);
  // Whether the object is shown: visible and not hidden by a display gear.
  bool IsShown() const { return visible_ && gearDisplayed_; }

  // An untouchable object (and its children) lets touches through.
  bool touchable() const { return touchable_; }
  void SetTouchable(bool t) { touchable_ = t; }
  // Greyed objects draw in grey; buttons still receive clicks unless untouchable too.
  bool grayed() const { return grayed_; }
  void SetGrayed(bool g);
  // Disabled = greyed and untouchable.
  void SetEnabled(bool e) {
    SetGrayed(!e);
    SetTouchable(e);
  }
  bool enabled() const { return !grayed_ && touchable_; }
  // A draggable object follows the finger that touched it.
  bool draggable() const { return draggable_; }
  void SetDraggable(bool d) { draggable_ = d; }

  // A live object changes on most frames (the board): the root keeps the interface under and
  // over the first live object it draws as two pictures, and a frame in which only the live
  // object changed (MarkLiveDirty) draws it between them.
  bool live() const { return live_; }
  void SetLive(bool live);

  // Render layer: the root draws layers in its layer order and skips disabled ones.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // Colour: fill of a graph, colour of a text, tint of an image; white for others.
  virtual engine::Color color() const { return engine::Color::White(); }
  virtual void SetColor(engine::Color) {}
  // Text: of a text field, title of a button, text of a component's "title" child.
  virtual const std::string& text() const;
  virtual void SetText(std::string_view) {}
  // Icon: package address "ui://Game/name" of a loader, or a button's icon.
  virtual const std::string& icon() const;
  virtual void SetIcon(std::string_view) {}

  // Free data for the code (list item index, button index, ...).
  int data() const { return data_; }
  void SetData(int d) { data_ = d; }
  void* userData() const { return userData_; }
  void SetUserData(void* p) { userData_ = p; }

  GComponent* parent() const { return parent_; }
  // Removes the object from its parent and frees it (nothing if it has no parent).
  void Dispose();
  // Whether the object belongs to the tree under the root.
  bool OnStage() const;

  // Coordinates: local frame (top-left of the object at (0, 0)) <-> global (root) frame.
  engine::Vector2 LocalToGlobal(engine::Vector2 p) const;
  engine::Vector2 GlobalToLocal(engine::Vector2 p) const;
  // The parent's frame from the object's local frame.
  engine::Vector2 LocalToParent(engine::Vector2 p) const;
  engine::Vector2 ParentToLocal(engine::Vector2 p) const;

  Relation relation() const { return relation_; }
  void SetRelation(Relation r) { relation_ = r; }
  // Makes the object as large as the root (the usable screen).
  void MakeFullScreen();

  EventListener onClick;
  EventListener onTouchBegin;
  EventListener onTouchMove;
  EventListener onTouchEnd;
  EventListener onDragStart;
  EventListener onDragMove;
  EventListener onDragEnd;

  // Casts; nullptr when the object is of another kind.
  virtual GComponent* AsCom() { return nullptr; }
  virtual GButton* AsButton() { return nullptr; }
  virtual GTextField* AsTextField() { return nullptr; }
  virtual GLoader* AsLoader() { return nullptr; }
  virtual GGraph* AsGraph() { return nullptr; }
  virtual GImage* AsImage() { return nullptr; }
  virtual GProgressBar* AsProgress() { return nullptr; }
  virtual GList* AsList() { return nullptr; }

  // Tween and transition access to properties.
  TweenValue GetProp(TweenProp prop) const;
  virtual void SetProp(TweenProp prop, const TweenValue& v);

  // Gears bound to controllers of the parent component.
  void AddGear(Gear gear);
  void ApplyGears(const Controller& controller);
  bool HasGears() const { return !gears_.empty(); }

  // Toolkit internals: drawing and hit testing.
  void Draw(DrawContext& dc);
  // The topmost touchable object of this subtree under a point of the parent's frame.
  virtual GObject* HitTest(engine::Vector2 parentPoint, int layer);
  // Whether a local point lies on the object itself (its rectangle by default).
  virtual bool HitSelf(engine::Vector2 local) const;
  // Whether this subtree holds an object on `layer`.
  virtual bool UsesLayer(int layer) const { return layer_ == layer; }

 protected:
  // Draws the object's own content in its local frame.
  virtual void DrawSelf(DrawContext&) {}
  virtual void DrawChildren(DrawContext&) {}
  virtual void OnSizeChanged(float /*oldWidth*/, float /*oldHeight*/) {}
  void SetParent(GComponent* p) { parent_ = p; }
  friend class GComponent;
  // The root itself is not forgotten by the roots when it is freed: by then it is no root.
  bool isRoot_ = false;

 private:
  bool HasPlainTransform() const;

  std::string name_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  float pivotX_ = 0, pivotY_ = 0;
  bool pivotAsAnchor_ = false;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool gearDisplayed_ = true;
  bool touchable_ = true;
  bool grayed_ = false;
  bool draggable_ = false;
  bool live_ = false;
  int layer_ = kDefaultLayer;
  Relation relation_ = Relation::None;
  int data_ = 0;
  void* userData_ = nullptr;
  GComponent* parent_ = nullptr;
  std::vector<Gear> gears_;
};

// Calls onFreed(context) once when `object` is freed, by whoever frees it (its owner, the
// root's reset, a parent's disposal). For owners that keep a plain pointer to an object they
// do not own, such as a window's component in the root.
void WatchFreed(const GObject* object, void (*onFreed)(void* context), void* context);
// Cancels the watches of `context` on `object`; harmless when there is none.
void UnwatchFreed(const GObject* object, void* context);

// Counts disposals of interface objects; event dispatch uses it to notice that a callback freed
// objects. Toolkit internal.
std::uint64_t DisposalCount();
// Marks the drawing as changed; the root redraws on the next frame. Toolkit internal.
void MarkDirty();
// Answers whether anything changed since the last call, and clears the mark.
bool TakeDirty();
// Marks a live object's drawing as changed: the root draws it again over the pictures it keeps
// of the rest.
void MarkLiveDirty();
bool TakeLiveDirty();

}  // namespace gui
