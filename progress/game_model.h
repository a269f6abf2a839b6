#pragma once
// The two game modes. The current one is held by the player profile.

enum class GameModel : int {
  Level = 0,
  EndLess = 1,
};
