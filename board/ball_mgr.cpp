/*
 * Holds a board's balls in two lists: those still to land in `balls`, and the landed ones in
 * `lasts`, read from `lastsHead` on. LaunchInit gives the volley its delays and starts its clock,
 * Update advances the balls and moves each one that lands to `lasts`, and ResetBallNum brings them
 * back for the next round. Delayed releases wait in a fixed array that Update works off before it
 * moves the balls. `pools` must be set before a release falls due or a ball is cleared.
 */
#include "board/ball_mgr.h"

#include <algorithm>

#include "board/board_world.h"
#include "engine/log.h"

BallMgr::BallMgr() {
  Reserve(256);
}

void BallMgr::Reserve(std::size_t n) {
  // Both lists can hold every ball, so that moving balls between them never allocates.
  if (balls.capacity() < n) balls.reserve(n);
  if (lasts.capacity() < n) lasts.reserve(n);
}

void BallMgr::AddBall(Ball* ball, bool _SetInit, Vector2 endDot, bool _Insert) {
  if (ball == nullptr) return;
  if (world != nullptr) ball->world = world;
  const std::size_t needed = static_cast<std::size_t>(Count()) + 1;
  if (needed > balls.capacity() || needed > lasts.capacity()) Reserve(needed * 2);
  if (_Insert) {
    balls.insert(balls.begin(), ball);
  } else {
    balls.push_back(ball);
  }
  if (_SetInit) ball->SetPos(endDot);
}

void BallMgr::LaunchInit(Vector2 launch_dir) {
  volleyMs_ = 0;
  calledDown_ = false;
  volleyBoundMs_ = kFlightBoundMs;
  if (!balls.empty()) {
    // The front ball's radius spaces the whole volley: ten balls of radius 14 wait 32, 64 and so
    // on to 320 ms, and the bound becomes 300320 ms.
    const int interval = balls.front()->radius() < 15 ? 32 : 48;
    volleyBoundMs_ += static_cast<int>(balls.size()) * interval;
    for (std::size_t k = 0; k < balls.size(); ++k) {
      balls[k]->pushTime = static_cast<int>(k + 1) * interval;
      balls[k]->Launch(launch_dir, false);
    }
    balls.back()->Show();
  }
  _PreNum = Count();
}

bool BallMgr::Update(int tick) {
  if (volleyMs_ >= 0) {
    volleyMs_ += tick;
    if (!calledDown_ && volleyMs_ > volleyBoundMs_) {
      calledDown_ = true;
      CallBackDown(true, 0);
    }
  }
  RunReleases(tick);
  if (balls.empty()) {
    if (pendingCount_ == 0) volleyMs_ = -1;
    return pendingCount_ == 0;
  }
  bool allLanded = pendingCount_ == 0;
  // From the end, because landed balls leave the list.
  for (std::size_t i = balls.size(); i-- > 0;) {
    Ball* ball = balls[i];
    // Must precede the ball's Update, which reports a landing by status Pause: a recall with no
    // delay sets Pause, and the tween turns it into a fall with status Off first.
    ball->UpdateTweens(tick);
    if (ball->Update(tick)) {
      lasts.push_back(ball);
      balls.erase(balls.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      allLanded = false;
    }
  }
  if (allLanded) volleyMs_ = -1;
  return allLanded;
}

void BallMgr::ResetBallNum(Vector2 pos) {
  for (std::size_t i = lastsHead; i < lasts.size(); ++i) {
    balls.push_back(lasts[i]);
    lasts[i]->SetPos(pos);
  }
  lasts.clear();
  lastsHead = 0;
}

void BallMgr::DrawUpdate() {
  for (std::size_t i = balls.size(); i-- > 0;) balls[i]->UpdateDraw();
}

void BallMgr::SetBallOff() {
  for (Ball* ball : balls) ball->SetOff();
}

void BallMgr::ClearBalls(int num) {
  const int count = Count();
  if (num < 0) pendingCount_ = 0;
  if (num < 0 || num > count) num = count;
  // Counts down so that erasing never shifts an index still to come. With 3 balls listed, 2 landed
  // and num 4, k = 3 takes one landed ball, then 2, 1 and 0 empty the list.
  for (int k = num - 1; k >= 0; --k) {
    if (static_cast<std::size_t>(k) < balls.size()) {
      pools->ResetValue(balls[static_cast<std::size_t>(k)]);
      balls.erase(balls.begin() + k);
    } else if (LastCount() > 0) {
      pools->ResetValue(lasts[lastsHead]);
      ++lastsHead;
    }
  }
  if (lastsHead == lasts.size()) {
    lasts.clear();
    lastsHead = 0;
  }
  if (!balls.empty()) balls.front()->Show();
}

void BallMgr::Back() {
  // Only gains are undone; -1 would mean every ball.
  if (Count() > _PreNum) ClearBalls(Count() - _PreNum);
}

void BallMgr::SetBallType(Vector2 pos) {
  for (Ball* ball : balls) {
    ball->SetBallType();
    ball->SetPos(ball->_Pos.x, pos.y);
  }
}

void BallMgr::AddBuff() {
  for (Ball* ball : balls) ball->AddTaoTaoBuff();
}

void BallMgr::CallBackDown(bool isDown, int _index) {
  for (Ball* ball : balls) ball->CallBack(isDown, _index);
}

Ball* BallMgr::Getball(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= balls.size()) return nullptr;
  return balls[static_cast<std::size_t>(index)];
}

void BallMgr::ScheduleRelease(Vector2 pos, int delayMs) {
  if (pendingCount_ == pending_.size()) {
    engine::Log::Error("too many balls waiting to be released");
    return;
  }
  pending_[pendingCount_++] = {pos, delayMs};
}

void BallMgr::RunReleases(int tick) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pendingCount_; ++i) {
    PendingRelease r = pending_[i];
    r.ms -= tick;
    if (r.ms <= 0) {
      Release(r.pos);
    } else {
      // Closes the gaps in place: with waits of 10 and 50 ms, a tick of 16 releases the first and
      // moves the second to slot 0 with 34 ms left.
      pending_[kept++] = r;
    }
  }
  pendingCount_ = kept;
}

void BallMgr::Release(Vector2 pos) {
  Ball* ball = pools->GetValue<Ball>(PoolType::Ball);
  if (ball == nullptr) return;
  // Set before SetValue, which reads the ball's diameter from its world.
  ball->world = world;
  ball->SetValue(world != nullptr ? world->Root() : nullptr, false);
  ball->pushTime = 0;  // a recycled ball may still carry a launch delay
  ball->SetPos(pos);
  ball->Launch({0, 1}, true);
  if (world != nullptr && &world->balls == this) {
    world->AddReleasedBall(ball);
  } else {
    AddBall(ball, false, {}, false);
  }
}
