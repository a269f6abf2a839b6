#pragma once
// A debugging aid: advances the level by itself every few seconds, and lists block codes met
// that the game does not know. Nothing in the game calls Add or Show.
#include <functional>
#include <vector>

class LevelDebug {
 public:
  // Seconds until the next automatic level change.
  float _Time = 5.0f;
  // Block codes met so far (each once).
  static std::vector<int> _ToolData;
  // The codes the game knows.
  static const std::vector<int> _All;

  // Moves on to the next level; empty while there is no game screen.
  std::function<void()> nextLevel;

  // Every drawn frame, with the frame's duration in seconds: below 0 the timer restarts at 4
  // and the game screen moves on to the next level.
  void Update(float frameSeconds);
  // Remembers a code (once) and shows the unknown ones.
  static void Add(int index);
  // Logs one error line: every remembered code not in _All, each followed by ",".
  static void Show();
};
