#include "gui/gcomponent.h"

#include <algorithm>

#include "engine/canvas.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"

namespace gui {
namespace {
const std::string kEmpty;

// The kind of child as it appears in the missing-name report. There is no general body, so a new
// typed getter needs its own specialisation here and in Cast.
template <typename T>
const char* KindName();
template <>
const char* KindName<GObject>() {
  return "child";
}
template <>
const char* KindName<GComponent>() {
  return "component child";
}
template <>
const char* KindName<GButton>() {
  return "button child";
}
template <>
const char* KindName<GTextField>() {
  return "text child";
}
template <>
const char* KindName<GLoader>() {
  return "loader child";
}
template <>
const char* KindName<GGraph>() {
  return "graph child";
}
template <>
const char* KindName<GImage>() {
  return "image child";
}
template <>
const char* KindName<GProgressBar>() {
  return "progress bar child";
}
template <>
const char* KindName<GList>() {
  return "list child";
}

// Narrows an object through its virtual As methods instead of dynamic_cast; a null answer makes
// the typed getters treat the child as missing.
template <typename T>
T* Cast(GObject* o);
template <>
GObject* Cast<GObject>(GObject* o) {
  return o;
}
template <>
GComponent* Cast<GComponent>(GObject* o) {
  return o->AsCom();
}
template <>
GButton* Cast<GButton>(GObject* o) {
  return o->AsButton();
}
template <>
GTextField* Cast<GTextField>(GObject* o) {
  return o->AsTextField();
}
template <>
GLoader* Cast<GLoader>(GObject* o) {
  return o->AsLoader();
}
template <>
GGraph* Cast<GGraph>(GObject* o) {
  return o->AsGraph();
}
template <>
GImage* Cast<GImage>(GObject* o) {
  return o->AsImage();
}
template <>
GProgressBar* Cast<GProgressBar>(GObject* o) {
  return o->AsProgress();
}
template <>
GList* Cast<GList>(GObject* o) {
  return o->AsList();
}

}  // namespace

GComponent::GComponent() = default;

GComponent::~GComponent() {
  // Children first, while the controllers and transitions they may refer to still exist.
  children_.clear();
  standIns_.clear();
}

GObject* GComponent::AddChild(std::unique_ptr<GObject> child) {
  return AddChildAt(std::move(child), numChildren());
}

GObject* GComponent::AddChildAt(std::unique_ptr<GObject> child, int index) {
  if (!child) return nullptr;
  if (child->parent_ != nullptr) {
    // Already owned elsewhere: a unique_ptr cannot have two owners; refuse rather than corrupt.
    child.release();
    return nullptr;
  }
  // With three children, index 9 becomes 3 and appends, and index -1 becomes 0 and puts the child
  // at the bottom.
  index = std::clamp(index, 0, numChildren());
  GObject* raw = child.get();
  raw->SetParent(this);
  children_.insert(children_.begin() + index, std::move(child));
  MarkDirty();
  return raw;
}

std::unique_ptr<GObject> GComponent::RemoveChild(GObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      // Ownership leaves the slot before the slot is erased, otherwise erasing would free the
      // child. Clearing the parent afterwards lets the child be added to another component, since
      // AddChildAt refuses one that has a parent.
      std::unique_ptr<GObject> owned = std::move(*it);
      children_.erase(it);
      owned->SetParent(nullptr);
      MarkDirty();
      return owned;
    }
  }
  return nullptr;
}

void GComponent::RemoveChildren() {
  children_.clear();
  MarkDirty();
}

GObject* GComponent::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

int GComponent::GetChildIndex(const GObject* child) const {
  for (int i = 0; i < numChildren(); ++i) {
    if (children_[i].get() == child) return i;
  }
  return -1;
}

void GComponent::SetChildIndex(GObject* child, int index) {
  int from = GetChildIndex(child);
  if (from < 0) return;
  // The index is the final position, counted after the child has been taken out, so the last valid
  // one is count - 1. Moving A to 2 in A B C D gives B C A D.
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  std::unique_ptr<GObject> owned = std::move(children_[from]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(owned));
  MarkDirty();
}

GObject* GComponent::FindChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

void GComponent::ReportMissing(std::string_view kind, std::string_view name) const {
  UIPackage::ReportMissing(resourceName_.empty() ? this->name() : resourceName_, kind, name);
}

template <typename T>
T* GComponent::StandIn(std::string_view name) {
  for (auto& s : standIns_) {
    if (s->name() == name) {
      if (T* t = Cast<T>(s.get())) return t;
    }
  }
  std::unique_ptr<T> made;
  if constexpr (std::is_same_v<T, GObject>) {
    made = std::make_unique<GComponent>();  // the most capable stand-in for an untyped ask
  } else {
    made = std::make_unique<T>();
  }
  made->SetName(name);
  made->SetVisible(false);
  if (GComponent* com = made->AsCom()) com->MarkStandIn();
  T* raw = made.get();
  standIns_.push_back(std::move(made));
  return raw;
}

#define NINEFOLD_TYPED_GETTER(Fn, T)                       \
  T* GComponent::Fn(std::string_view name) {               \
    GObject* found = FindChild(name);                      \
    if (T* t = found ? Cast<T>(found) : nullptr) return t; \
    ReportMissing(KindName<T>(), name);                    \
    return StandIn<T>(name);                               \
  }

NINEFOLD_TYPED_GETTER(GetChild, GObject)
NINEFOLD_TYPED_GETTER(GetCom, GComponent)
NINEFOLD_TYPED_GETTER(GetButton, GButton)
NINEFOLD_TYPED_GETTER(GetTextField, GTextField)
NINEFOLD_TYPED_GETTER(GetLoader, GLoader)
NINEFOLD_TYPED_GETTER(GetGraph, GGraph)
NINEFOLD_TYPED_GETTER(GetImage, GImage)
NINEFOLD_TYPED_GETTER(GetProgress, GProgressBar)
NINEFOLD_TYPED_GETTER(GetList, GList)
#undef NINEFOLD_TYPED_GETTER

GObject* GComponent::GetChildByPath(std::string_view path) {
  GComponent* com = this;
  while (true) {
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return com->GetChild(path);
    com = com->GetCom(path.substr(0, slash));
    path.remove_prefix(slash + 1);
  }
}

void GComponent::AddController(std::unique_ptr<Controller> c) {
  controllers_.push_back(std::move(c));
}

Controller* GComponent::FindController(std::string_view name) const {
  for (const auto& c : controllers_) {
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

Controller* GComponent::GetController(std::string_view name) {
  if (Controller* c = FindController(name)) return c;
  ReportMissing("controller", name);
  for (auto& c : standInControllers_) {
    if (c->name() == name) return c.get();
  }
  // A stand-in with no owner and no pages: selecting on it only logs.
  standInControllers_.push_back(
      std::make_unique<Controller>(nullptr, name, std::vector<std::string>{}));
  return standInControllers_.back().get();
}

void GComponent::AddTransition(std::unique_ptr<Transition> t) {
  transitions_.push_back(std::move(t));
}

Transition* GComponent::FindTransition(std::string_view name) const {
  for (const auto& t : transitions_) {
    if (t->name() == name) return t.get();
  }
  return nullptr;
}

Transition* GComponent::GetTransition(std::string_view name) {
  if (Transition* t = FindTransition(name)) return t;
  ReportMissing("transition", name);
  for (auto& t : standInTransitions_) {
    if (t->name() == name) return t.get();
  }
  // An empty transition: playing it completes on the next update.
  standInTransitions_.push_back(
      std::make_unique<Transition>(this, name, std::vector<TransitionItem>{}));
  return standInTransitions_.back().get();
}

void GComponent::OnControllerChanged(const Controller& c) {
  // Only direct children are visited; a nested component's children follow that component's own
  // controllers. The loop runs over the live list, so applying a gear must not add or remove
  // children of this component.
  for (auto& child : children_) {
    if (child->HasGears()) child->ApplyGears(c);
  }
}

const std::string& GComponent::text() const {
  if (GObject* t = FindChild("title")) return t->text();
  return kEmpty;
}

void GComponent::SetText(std::string_view t) {
  // The title child may itself be a component, in which case the text travels on to its own title.
  // Clearing the text of a component without a title is not reported.
  if (GObject* title = FindChild("title")) {
    title->SetText(t);
  } else if (!t.empty() && !standIn_) {
    ReportMissing("child", "title");  // the text has nowhere to show
  }
}

const std::string& GComponent::icon() const {
  if (GObject* i = FindChild("icon")) return i->icon();
  return kEmpty;
}

void GComponent::SetIcon(std::string_view url) {
  if (GObject* i = FindChild("icon")) {
    i->SetIcon(url);
  } else if (!url.empty() && !standIn_) {
    ReportMissing("child", "icon");
  }
}

void GComponent::OnSizeChanged(float oldWidth, float oldHeight) {
  // The new size is already stored, so the difference is the growth. From 100x50 to 120x80 it is
  // 20 and 30: a Fill child grows by both, a Center child moves by 10 and 15, and a Bottom child
  // moves down by 30. Resizing a Fill child runs the same step for its children.
  float dw = width() - oldWidth, dh = height() - oldHeight;
  for (auto& c : children_) {
    switch (c->relation()) {
      case Relation::None:
        break;
      case Relation::Fill:
        c->SetSize(c->width() + dw, c->height() + dh);
        break;
      case Relation::Center:
        c->SetXY(c->x() + dw * 0.5f, c->y() + dh * 0.5f);
        break;
      case Relation::Middle:
        c->SetY(c->y() + dh * 0.5f);
        break;
      case Relation::Bottom:
        c->SetY(c->y() + dh);
        break;
    }
  }
}

void GComponent::DrawChildren(DrawContext& dc) {
  if (children_.empty()) return;
  // The canvas is already in this component's local space, so the clip starts at 0, 0. Save and
  // Restore must stay paired, or the clip would also cut the siblings drawn later.
  if (clipping_) {
    dc.canvas.Save();
    dc.canvas.ClipRect(0, 0, width(), height());
  }
  for (auto& c : children_) c->Draw(dc);
  if (clipping_) dc.canvas.Restore();
}

bool GComponent::UsesLayer(int layer) const {
  if (this->layer() == layer) return true;
  // Hidden children are passed over with everything below them, as Draw passes over them too. Draw
  // relies on this answer to skip a whole subtree.
  for (const auto& c : children_) {
    if (c->IsShown() && c->UsesLayer(layer)) return true;
  }
  return false;
}

GObject* GComponent::HitTest(engine::Vector2 parentPoint, int layer) {
  if (!IsShown() || !touchable()) return nullptr;
  engine::Vector2 local = ParentToLocal(parentPoint);
  // A clipping component shows nothing outside its rectangle, so a touch there must not reach a
  // child that sticks out. Without clipping such a child can still be hit.
  if (clipping_ && !HitSelf(local)) return nullptr;
  // Backwards, because the last child is drawn on top. The component's own layer is not checked
  // first, since a child may be on the wanted layer when its parent is not.
  for (int i = numChildren() - 1; i >= 0; --i) {
    if (GObject* hit = children_[i]->HitTest(local, layer)) return hit;
  }
  // Reached only when no child took the point. A component that is not opaque lets the touch fall
  // through to whatever lies below it.
  if (opaque_ && this->layer() == layer && HitSelf(local)) return this;
  return nullptr;
}

}  // namespace gui
