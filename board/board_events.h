#pragma once
// What happened on a board since its reader last took it: the contacts and their sounds, the
// blocks destroyed, the balls landed. The world adds to it while it steps (and while tools
// act on it); the game reads it after the step and clears what it has used.
struct BoardEvents {
  // Sounds asked for: a block or wall was hit, a beam fired, a bomb went off, a special
  // block released a ball.
  bool hit = false;
  bool lightning = false;
  bool bomb = false;
  bool buff = false;
  // Hit-point blocks destroyed by damage, and how many of them a ball's own hit destroyed
  // (not a beam's or a bomb's).
  int destroyed = 0;
  int destroyedByBalls = 0;
  // Balls that reached the bottom and lay at the launch point; whether the first of the
  // volley was among them (it fixed the next launch point).
  int landed = 0;
  bool firstLanded = false;
  // After a step: no ball is in flight and no release is due.
  bool allLanded = false;

  void ClearSounds() { hit = lightning = bomb = buff = false; }
  void ClearCounts() {
    destroyed = destroyedByBalls = landed = 0;
    firstLanded = false;
  }
};
