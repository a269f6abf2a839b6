#pragma once
// Input as data: touch begin, move and end records in design units and key presses, queued by
// the backend and handed to the game before the next tick, and the gamepad stick's aim as it
// stands. The queues have a fixed capacity, so that taking and dispatching never allocates.
#include <array>
#include <cstdint>
#include <span>

#include "engine/keys.h"
#include "engine/vector2.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Ended };

struct Touch {
  int finger = 0;  // 0 for the mouse
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;  // design units (see Screen::ToDesign)
  constexpr bool operator==(const Touch&) const = default;
};

// Receives the queued touches, oldest first.
class TouchListener {
 public:
  virtual ~TouchListener() = default;
  virtual void OnTouch(const Touch& touch) = 0;
};

class Input {
 public:
  static constexpr int kCapacity = 64;

  // Queues a touch. When the queue is full a move replaces the last queued move of the same
  // finger; any other touch that does not fit is dropped and counted.
  void Push(const Touch& touch);
  // The touches queued since the last dispatch, oldest first.
  std::span<const Touch> Pending() const { return {queue_.data(), count_}; }
  // Hands every queued touch to `listener` (none: they are discarded) and empties the queue.
  void Dispatch(TouchListener* listener);
  // Touches lost to a full queue since the start.
  int Dropped() const { return dropped_; }

  // Whether the finger is down, and where it was last seen, in design units.
  bool IsDown() const { return down_; }
  // Whether the finger was down at any moment since the last call, a tap that began and
  // ended between two calls included, or any other activity (NoteActivity); for one reader
  // that asks once a frame.
  bool TakeTouched() {
    const bool touched = down_ || touchedSince_;
    touchedSince_ = false;
    return touched;
  }
  Vector2 Position() const { return position_; }
  // A sign of the player that is no touch (the pointer moved with no button down, a key, the
  // wheel): TakeTouched answers true for it too, so that an idle screen wakes up.
  void NoteActivity() { touchedSince_ = true; }

  // The back key (Escape on a keyboard): presses since the last TakeBack.
  void PressBack() {
    ++backPresses_;
    NoteActivity();
  }
  // Answers whether the back key was pressed since the last call, and forgets the presses.
  bool TakeBack() {
    const bool pressed = backPresses_ > 0;
    backPresses_ = 0;
    return pressed;
  }

  // The mouse wheel: steps turned since the last TakeWheel (positive away from the player,
  // towards the start of a list) and where the pointer stood, in design units.
  struct Wheel {
    Vector2 position;
    float steps = 0;
  };
  void TurnWheel(Vector2 position, float steps) {
    wheel_.position = position;
    wheel_.steps += steps;
    NoteActivity();
  }
  // Answers the turns since the last call (steps 0: none) and forgets them.
  Wheel TakeWheel() {
    const Wheel turned = wheel_;
    wheel_.steps = 0;
    return turned;
  }

  // Key presses (a held key's repeats included: each is one more step). Presses beyond the
  // queue's capacity are dropped.
  static constexpr int kKeyCapacity = 32;
  void PushKey(const KeyPress& press);
  std::span<const KeyPress> PendingKeys() const { return {keys_.data(), keyCount_}; }
  // Hands every queued press to `listener` (none: they are discarded) and empties the queue.
  void DispatchKeys(KeyListener* listener);

  // The gamepad stick's sideways position, -1 (left) to 1 (right), 0 inside its dead zone.
  void SetAimAxis(float axis) {
    if (axis != 0.0f) NoteActivity();
    aimAxis_ = axis;
  }
  float AimAxis() const { return aimAxis_; }

  void Reset();

  static Input& inst();

 private:
  std::array<Touch, kCapacity> queue_{};
  std::size_t count_ = 0;
  int dropped_ = 0;
  bool down_ = false;
  bool touchedSince_ = false;  // a touch began, or other activity, since the last TakeTouched
  Vector2 position_;
  int backPresses_ = 0;
  Wheel wheel_;
  std::array<KeyPress, kKeyCapacity> keys_{};
  std::size_t keyCount_ = 0;
  float aimAxis_ = 0.0f;
};

}  // namespace engine
