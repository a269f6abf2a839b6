#pragma once
// What the board asks of the game it is played in: the ball's speed and skin, the level and
// mode, the score. The world's balls and blocks reach their world, and the world asks these of
// its host; the game screen implements them (and so does the bot's private board). board/
// knows the game above it only through this interface.

class BoardHost {
 public:
  virtual ~BoardHost() = default;

  // A hit-point block was destroyed: it scores now (its score text shows the points).
  virtual void AddScore() = 0;
  // Ball speed, board units per tick.
  virtual float BallSpeed() const = 0;
  // Diameter of the ball skin in use, board units.
  virtual int BallDiameter() const = 0;
  // Level being played (0 without a profile) and whether the game is endless.
  virtual int CurrentLevel() const = 0;
  virtual bool IsEndless() const = 0;
  // Points of the block destroyed last in this shot.
  virtual int StepScore() const = 0;
};
