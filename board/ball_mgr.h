#pragma once
// The player's balls: launched one after another along the aimed direction, advanced every
// logic tick, collected as they land; the commands that act on all balls at once.
#include <array>
#include <vector>

#include "board/ball.h"
#include "board/pools.h"

class BoardWorld;
class BallMgr {
 public:
  BallMgr();
  BallMgr(const BallMgr&) = delete;
  BallMgr& operator=(const BallMgr&) = delete;

  // Adds a ball at the front (`_Insert`) or the end; placed at endDot when `_SetInit`.
  void AddBall(Ball* ball, bool _SetInit, Vector2 endDot, bool _Insert);
  // Flight time a volley has after its last ball left, in ms of game time: past it every
  // ball is called down (as the drop-balls tool does), so that a round always ends, also on
  // a board that keeps turning the balls (random-direction blocks).
  static constexpr int kFlightBoundMs = 300000;

  // Launches every ball along `launch_dir`, 32 ms apart (48 ms for radius 15 and more).
  void LaunchInit(Vector2 launch_dir);
  // Advances the flying balls by `tick` ms; true when none is left in flight.
  bool Update(int tick);
  // Whether the running volley passed its bound and its balls were called down.
  bool CalledDown() const { return calledDown_; }
  // Moves the landed balls, in landing order, back to the end of the list, at pos.
  void ResetBallNum(Vector2 pos);
  // Each drawn frame: the balls' pictures follow them.
  void DrawUpdate();
  void SetBallOff();
  // Returns num balls to the pool for good (-1: all): the first of the list, then landed ones.
  void ClearBalls(int num);
  // Removes the balls gained since the last launch.
  void Back();
  // New skin and radius for every ball, at height pos.y.
  void SetBallType(Vector2 pos);
  // Three shield charges for every ball.
  void AddBuff();
  void CallBackDown(bool isDown, int _index);
  // The ball at position `index` of the list, or null.
  Ball* Getball(int index) const;
  // An add-ball block's release: after `delayMs` of ticks a new ball leaves `pos` straight
  // down at half speed and joins the end of the list. The round does not end while a release
  // is still due.
  void ScheduleRelease(Vector2 pos, int delayMs);
  // The world this manager's balls report to (null: they report nowhere).
  BoardWorld* world = nullptr;
  // The pools this manager's balls come from and go back to (its board's).
  PoolsMgr* pools = nullptr;
  int PendingReleases() const { return static_cast<int>(pendingCount_); }
  // Forgets the releases still due (an undone round).
  void CancelReleases() { pendingCount_ = 0; }

  int Count() const { return static_cast<int>(balls.size() + LastCount()); }
  int _LastNum() const { return static_cast<int>(LastCount()); }

  std::vector<Ball*> balls;  // not landed this round (between rounds: all), in launch order
  std::vector<Ball*> lasts;  // landed this round, in landing order, from lastsHead
  std::size_t lastsHead = 0;
  int _PreNum = 0;

 private:
  std::size_t LastCount() const { return lasts.size() - lastsHead; }
  // Runs the releases that are due after `tick` more ms.
  void RunReleases(int tick);
  void Release(Vector2 pos);

  struct PendingRelease {
    Vector2 pos;
    int ms = 0;  // left to wait
  };
  // Two per add-ball block at most, and the board holds at most 99 blocks.
  std::array<PendingRelease, 256> pending_{};
  std::size_t pendingCount_ = 0;
  int volleyMs_ = -1;  // game time since the launch; -1 between volleys
  int volleyBoundMs_ = 0;
  bool calledDown_ = false;
  void Reserve(std::size_t n);
};
