#pragma once
// Aiming without a finger: the arrow keys (or A and D) and a gamepad's stick turn the aim
// about the launch point, and a launch key lets the volley go. Each turn is a touch on the
// game screen at a point along the aim, so the guide shows it as it shows a drag and a
// recorded game holds it as it holds a touch (a replay needs nothing new).
#include "engine/vector2.h"

class GameWnd;

class KeyAim {
 public:
  static constexpr float kStepDegrees = 2.0f;          // one press of an arrow
  static constexpr float kFineStepDegrees = 0.25f;     // one press with Shift held
  static constexpr float kStickDegreesPerTick = 1.2f;  // the stick pushed fully aside
  static constexpr float kMaxDegrees = 80.0f;          // the widest aim, either side of up
  static constexpr float kReach = 320.0f;              // board units from the launch point

  // Turns the aim by `degrees` (positive: clockwise, to the right) and shows the guide; false
  // while the game does not wait for a shot.
  bool Turn(GameWnd& wnd, float degrees);
  // Launches along the aim (as last launched, when no key turned it); false while the game
  // does not wait for a shot.
  bool Launch(GameWnd& wnd);
  // Whether the game waits for a shot that keys may aim.
  static bool Waits(const GameWnd& wnd);
  // The aim, degrees clockwise from straight up.
  float Degrees() const { return degrees_; }

  // The board point a touch at `degrees` aims through from `launch` (on a 1/16-unit grid, so
  // that the point survives the trip to design units and back unchanged).
  static engine::Vector2 TouchFor(engine::Vector2 launch, float degrees);

 private:
  // The shot an aim belongs to.
  struct Shot {
    const GameWnd* wnd = nullptr;
    int level = 0;
    int launches = -1;
    engine::Vector2 launchPoint;
    bool operator==(const Shot&) const = default;
  };
  bool aiming_ = false;  // a turn has begun the touch; the launch ends it
  Shot shot_;
  float degrees_ = 0.0f;
  engine::Vector2 last_;  // the last touch sent, board units
};
