#pragma once
// Interface events: a context handed to listeners, and a small list of callbacks.
#include <functional>
#include <vector>

#include "engine/vector2.h"

namespace gui {

class GObject;

enum class EventType {
  Click,
  TouchBegin,
  TouchMove,
  TouchEnd,
  DragStart,
  DragMove,
  DragEnd,
  Changed
};

struct EventContext {
  EventType type = EventType::Click;
  GObject* sender = nullptr;     // the object whose listener runs
  GObject* initiator = nullptr;  // the object the touch landed on
  int touchId = 0;               // finger number, 0 for the first finger or the mouse
  engine::Vector2 position;      // global position in interface units
  bool stopped = false;          // a listener may stop the event from bubbling up
  void StopPropagation() { stopped = true; }
};

using EventCallback = std::function<void(EventContext&)>;

// A list of callbacks. Add appends; Set replaces every earlier one.
class EventListener {
 public:
  void Add(EventCallback cb) { callbacks_.push_back(std::move(cb)); }
  void Set(EventCallback cb) {
    callbacks_.clear();
    callbacks_.push_back(std::move(cb));
  }
  void Clear() { callbacks_.clear(); }
  bool IsEmpty() const { return callbacks_.empty(); }
  // Runs the callbacks in order. A callback may dispose the sender or anything else: once an
  // interface object has been disposed during the call, the remaining callbacks are skipped.
  // Answers false when that happened (the caller must then not touch the sender).
  bool Call(EventContext& context) const;

 private:
  std::vector<EventCallback> callbacks_;
};

}  // namespace gui
