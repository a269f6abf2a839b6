#pragma once
// Keys and gamepad buttons as the game sees them: a small set of named keys, whatever the
// backend (an SDL window, a browser page, a test) that produced them.
#include <cstdint>

namespace engine {

enum class Key : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  Tab,
  Enter,
  Space,
  Pause,  // P
  Mute,   // M
  Tool1,  // the digit keys 1 to 6, in order
  Tool2,
  Tool3,
  Tool4,
  Tool5,
  Tool6,
  PadA,              // a gamepad's south button: launch, or press the focused button
  PadStart,          // a gamepad's start button: pause and resume
  PadLeftShoulder,   // the previous tool
  PadRightShoulder,  // the next tool
};

struct KeyPress {
  Key key = Key::Enter;
  bool shift = false;  // Shift held: a fine aim step, Tab backwards
  constexpr bool operator==(const KeyPress&) const = default;
};

// Receives the queued key presses, oldest first.
class KeyListener {
 public:
  virtual ~KeyListener() = default;
  virtual void OnKey(const KeyPress& press) = 0;
};

}  // namespace engine
