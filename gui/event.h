#pragma once
// Interface events: a context handed to listeners, and a small list of callbacks.
#include <cstdint>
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

// A list of callbacks. Add appends; Set replaces every earlier one. Calling allocates
// nothing: callbacks run in place, and a callback may change or free its own listener.
class EventListener {
 public:
  EventListener() = default;
  ~EventListener();
  EventListener(const EventListener&) = delete;
  EventListener& operator=(const EventListener&) = delete;

  void Add(EventCallback cb) {
    ++changes_;
    callbacks_.push_back(std::move(cb));
  }
  void Set(EventCallback cb) {
    ++changes_;
    callbacks_.clear();
    callbacks_.push_back(std::move(cb));
  }
  void Clear() {
    ++changes_;
    callbacks_.clear();
  }
  bool IsEmpty() const { return callbacks_.empty(); }
  // Runs the callbacks in order. A callback may dispose the sender or anything else: once an
  // interface object has been disposed during the call, the remaining callbacks are skipped.
  // Answers false when that happened (the caller must then not touch the sender).
  bool Call(EventContext& context) const;

 private:
  // One running Call, innermost first; the destructor tells them all that the listener died.
  struct Frame {
    bool alive = true;
    Frame* outer = nullptr;
  };
  mutable std::vector<EventCallback> callbacks_;
  mutable Frame* calls_ = nullptr;
  std::uint32_t changes_ = 0;  // counts Add, Set and Clear
};

}  // namespace gui
