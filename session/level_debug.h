#pragma once
// A debugging aid: advances the level by itself every few seconds, and lists block codes met
// that the game does not know. Nothing in the game calls Add or Show.
#include <functional>
#include <vector>

#include "engine/scene.h"

class LevelDebug : public engine::Component {
 public:
  // Seconds until the next automatic level change.
  float _Time = 5.0f;
  // Block codes met so far (each once).
  static std::vector<int> _ToolData;
  // The codes the game knows.
  static const std::vector<int> _All;

  // Moves on to the next level; empty while there is no game screen.
  std::function<void()> nextLevel;

  // Every drawn frame: Advance by the frame's duration.
  void Update() override;
  // Takes `frameSeconds` off the timer; below 0 it restarts at 4 and the game screen moves on
  // to the next level.
  void Advance(float frameSeconds);
  // Remembers a code (once) and shows the unknown ones.
  static void Add(int index);
  // Logs one error line: every remembered code not in _All, each followed by "," (nothing
  // when every code is known).
  static void Show();
};
