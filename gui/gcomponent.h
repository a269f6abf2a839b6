#pragma once
// A component: owns its children, controllers and transitions, all addressed by name.
// Named look-ups that find nothing log one error naming the component and the name, and answer
// a detached stand-in of the asked kind, so that play goes on. Find* look-ups are for optional
// names and stay silent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/controller.h"
#include "gui/gobject.h"
#include "gui/transition.h"

namespace gui {

class GComponent : public GObject {
 public:
  GComponent();
  ~GComponent() override;

  ObjectType Type() const override { return ObjectType::Component; }
  GComponent* AsCom() override { return this; }

  // Name of the package item the component was made from ("" when made in code).
  const std::string& resourceName() const { return resourceName_; }
  void SetResourceName(std::string_view n) { resourceName_.assign(n); }

  // Children, drawn in order (the last on top).
  GObject* AddChild(std::unique_ptr<GObject> child);
  // index is clamped to [0, count].
  GObject* AddChildAt(std::unique_ptr<GObject> child, int index);
  // Detaches a child and hands it back; nullptr when it is not a child.
  std::unique_ptr<GObject> RemoveChild(GObject* child);
  // Removes and frees every child.
  void RemoveChildren();
  int numChildren() const { return static_cast<int>(children_.size()); }
  GObject* GetChildAt(int index) const;
  int GetChildIndex(const GObject* child) const;
  // Moves a child to an index (clamped).
  void SetChildIndex(GObject* child, int index);

  // The first child of that name; logs once and answers a stand-in when missing.
  GObject* GetChild(std::string_view name);
  // A child path "a/b/c" through nested components.
  GObject* GetChildByPath(std::string_view path);
  GComponent* GetCom(std::string_view name);
  GButton* GetButton(std::string_view name);
  GTextField* GetTextField(std::string_view name);
  GLoader* GetLoader(std::string_view name);
  GGraph* GetGraph(std::string_view name);
  GImage* GetImage(std::string_view name);
  GProgressBar* GetProgress(std::string_view name);
  GList* GetList(std::string_view name);
  // Silent look-up: nullptr when missing.
  GObject* FindChild(std::string_view name) const;

  void AddController(std::unique_ptr<Controller> c);
  Controller* GetController(std::string_view name);
  Controller* FindController(std::string_view name) const;
  int numControllers() const { return static_cast<int>(controllers_.size()); }
  Controller* GetControllerAt(int i) const { return controllers_[i].get(); }

  void AddTransition(std::unique_ptr<Transition> t);
  Transition* GetTransition(std::string_view name);
  Transition* FindTransition(std::string_view name) const;
  int numTransitions() const { return static_cast<int>(transitions_.size()); }
  Transition* GetTransitionAt(int i) const { return transitions_[i].get(); }

  // Called by a controller when its page changes: applies the children's gears.
  void OnControllerChanged(const Controller& c);

  // Whether touches on empty parts of the component stop here (else they pass through).
  bool opaque() const { return opaque_; }
  void SetOpaque(bool o) { opaque_ = o; }
  // Whether the component clips its children to its rectangle.
  bool clipping() const { return clipping_; }
  void SetClipping(bool c) { clipping_ = c; }
  // Draw-call batching of the children (a hint; drawing is the same either way).
  bool batching() const { return batching_; }
  void SetBatching(bool b) { batching_ = b; }

  // Text of the "title" child, when there is one.
  const std::string& text() const override;
  void SetText(std::string_view t) override;
  const std::string& icon() const override;
  void SetIcon(std::string_view url) override;

  GObject* HitTest(engine::Vector2 parentPoint, int layer) override;
  bool UsesLayer(int layer) const override;

 protected:
  void DrawChildren(DrawContext& dc) override;
  void OnSizeChanged(float oldWidth, float oldHeight) override;
  // A stand-in for a missing or mistyped child, kept for the life of the component.
  template <typename T>
  T* StandIn(std::string_view name);
  void ReportMissing(std::string_view kind, std::string_view name) const;

  std::vector<std::unique_ptr<GObject>> children_;
  std::vector<std::unique_ptr<Controller>> controllers_;
  std::vector<std::unique_ptr<Transition>> transitions_;
  std::vector<std::unique_ptr<GObject>> standIns_;
  std::vector<std::unique_ptr<Controller>> standInControllers_;
  std::vector<std::unique_ptr<Transition>> standInTransitions_;
  std::string resourceName_;
  bool opaque_ = false;
  bool clipping_ = false;
  bool batching_ = true;

 public:
  // A stand-in for something the package lacks (already logged): it asks for nothing more.
  bool standIn() const { return standIn_; }
  void MarkStandIn() { standIn_ = true; }

 private:
  bool standIn_ = false;
};

}  // namespace gui
