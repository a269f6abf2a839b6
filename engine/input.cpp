#include "engine/input.h"

#include "engine/context.h"

namespace engine {

void Input::Push(const Touch& touch) {
  position_ = touch.position;
  if (touch.phase == TouchPhase::Began) down_ = touchedSince_ = true;
  if (touch.phase == TouchPhase::Ended) down_ = false;
  if (count_ < queue_.size()) {
    queue_[count_++] = touch;
    return;
  }
  if (touch.phase == TouchPhase::Moved) {
    for (std::size_t i = count_; i-- > 0;) {
      if (queue_[i].finger == touch.finger) {
        // Only this finger's newest record may be overwritten; going past a Began or Ended would
        // reorder its touches.
        if (queue_[i].phase == TouchPhase::Moved) {
          queue_[i] = touch;
          return;
        }
        break;
      }
    }
  }
  ++dropped_;
}

void Input::Dispatch(TouchListener* listener) {
  // Touches a listener queues while it runs wait for the next dispatch.
  std::size_t n = count_;
  if (listener != nullptr) {
    for (std::size_t i = 0; i < n; ++i) listener->OnTouch(queue_[i]);
  }
  std::size_t later = count_ - n;
  // With 5 dispatched and 2 queued meanwhile, entries 5 and 6 move to 0 and 1.
  for (std::size_t i = 0; i < later; ++i) queue_[i] = queue_[n + i];
  count_ = later;
}

void Input::PushKey(const KeyPress& press) {
  NoteActivity();
  if (keyCount_ < keys_.size()) keys_[keyCount_++] = press;
}

void Input::DispatchKeys(KeyListener* listener) {
  // Presses a listener queues while it runs wait for the next dispatch.
  const std::size_t n = keyCount_;
  if (listener != nullptr) {
    for (std::size_t i = 0; i < n; ++i) listener->OnKey(keys_[i]);
  }
  const std::size_t later = keyCount_ - n;
  for (std::size_t i = 0; i < later; ++i) keys_[i] = keys_[n + i];
  keyCount_ = later;
}

void Input::Reset() {
  count_ = 0;
  dropped_ = 0;
  down_ = false;
  touchedSince_ = false;
  position_ = {};
  backPresses_ = 0;
  keyCount_ = 0;
  aimAxis_ = 0.0f;
}

namespace {

// Each context has its own input.
OwnedSlot<Input> inputSlot;

}  // namespace

Input& Input::inst() {
  return inputSlot.Get();
}

}  // namespace engine
