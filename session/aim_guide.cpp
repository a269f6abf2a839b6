/*
 * Clamps a drag to an allowed direction, keeps it in dir_ and lays out dots for it. Each layout
 * empties the dot list and refills it, either by reflecting one ray off a wall or by stepping test
 * balls from bounce to bounce. The golden aim needs Start to have run, since it borrows the
 * screen's balls. DrawEnd clears the guide but keeps dir_, so the caller can still launch along
 * it.
 */
#include "session/aim_guide.h"

#include <algorithm>
#include <cmath>

#include "board/tarn_utils.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"

namespace {

constexpr int kTestBalls = 3;  // balls 1..3 trace the golden aim, one per segment

}  // namespace

Guidelines::Guidelines() {
  list.reserve(kMaxDots);
}

void Guidelines::Start(GameWnd& wnd) {
  wnd_ = &wnd;
  _Temp.SetValue(&wnd.Boxs(), false);
  _Temp.box.pos = O;
  _Temp.radius(DotR);
}

Vector2 Guidelines::Drawing(Vector2 endPoint, Vector2 _dir,
                            std::span<WallBlock* const> wallBlocks) {
  return DrawStart(endPoint, _dir, wallBlocks);
}

Vector2 Guidelines::ClampDir(Vector2 _dir) {
  Vector2 d = _dir.Normalized();
  // A zero drag also lands here, as its y of 0 is above -0.15, and gives rightMin. A drag of (-3,
  // 4) normalises to (-0.6, 0.8) and becomes leftMin.
  if (d.y > kFlatY) d = d.x < 0.0f ? leftMin : rightMin;
  return d;
}

Vector2 Guidelines::DrawStart(Vector2 endPoint, Vector2 _dir,
                              std::span<WallBlock* const> wallBlock) {
  if (!onTouch_) {
    onTouch_ = true;
    if (wnd_ != nullptr) _Temp.SetValue(&wnd_->Boxs(), false);
  }
  endPoint_ = endPoint;
  _Temp.SetPos(endPoint);
  dir_ = ClampDir(_dir);
  const bool haveTestBalls = wnd_ != nullptr && wnd_->GetBall(kTestBalls) != nullptr;
  golden_ = MyData::_OpenTarget() > 0 && haveTestBalls;
  if (golden_) {
    _Temp.box.visible = false;  // the test balls mark the golden path
    BallTest();
  } else {
    UpdateDraw(wallBlock);
  }
  return dir_;
}

Vector2 Guidelines::DrawEnd() {
  ResetTestBall();
  Pool2List(true);
  _Temp.box.pos = O;
  _Temp.box.visible = false;
  onTouch_ = false;
  golden_ = false;
  return dir_;
}

void Guidelines::UpdateDraw(std::span<WallBlock* const> wallBlock) {
  _Temp.SetDir(dir_);
  // The ray starts at the marker's position, so DrawStart must have moved it to the launch point
  // first.
  _Temp.SetPosEnd(_Temp._Pos + dir_ * static_cast<float>(RayLength));
  Vector2 h;
  Vector2 m;
  int n = 5;
  if (TarnUtils::Utils::GetFit(_Temp, wallBlock, h, m)) {
    _Temp.box.pos = h;
    _Temp.box.visible = true;
    const Vector2 toWall = h - endPoint_;
    // A wall 100 units away gives 3 + 5 = 8: dots at 30, 60 and 90 units, a hidden one at the hit,
    // then four along the reflection.
    n = static_cast<int>(toWall.Magnitude() / dis) + 5;
  } else {
    h = m = {};
    _Temp.box.visible = false;
  }
  Pool2List(true);
  const Vector2 r = dir_ - m * (2.0f * dir_.Dot(m));
  Vector2 p = endPoint_;
  for (int k = n; k >= 1; --k) {
    if (k > 5) {
      p += dir_ * dis;
      DrawDot(p, true);
    } else if (k == 5) {
      p = h;
      DrawDot(p, false);
    } else {
      p += r * dis;
      DrawDot(p, true);
    }
  }
}

void Guidelines::BallTest() {
  Pool2List(true);
  ResetTestBall();
  lastSteps_ = 0;
  if (wnd_ == nullptr) return;
  Ball* first = wnd_->GetBall(0);
  if (first == nullptr) return;
  Vector2 s = first->_Pos;
  Vector2 c = dir_;
  // Counts steps over all segments together, so a long first segment leaves fewer for the rest.
  int i = 0;
  for (int k = 1; k <= kTestBalls; ++k) {
    Ball* ball = wnd_->GetBall(k);
    if (ball == nullptr) return;
    ball->SetPos(s);
    ball->LaunchTest(c);
    Vector2 v;
    Vector2 hitp;
    int blockId = 0;
    while (!ball->CheckWarningTest(v, blockId, hitp)) {
      ball->UpdateTest(kTestStepMs);
      ++i;
      lastSteps_ = i;
      if (i - 1 > MaxNum) return;  // no hit within the bound: the path stays as drawn so far
    }
    ball->SetPos(hitp);
    // Truncated: 100 units give dots at 30, 60 and 90, and the spacing starts again from each
    // bounce.
    const int dots = static_cast<int>((hitp - s).Magnitude() / dis);
    for (int j = 1; j <= dots; ++j) DrawDot(s + c * (dis * static_cast<float>(j)), true);
    if (blockId == 3) return;  // the bottom wall ends the path
    s = hitp;
    c = v;
  }
}

void Guidelines::DrawDot(Vector2 pos, bool show) {
  if (list.size() >= kMaxDots) return;
  list.push_back({pos, show});
}

void Guidelines::Pool2List(bool isSet0) {
  if (isSet0) {
    for (Dot& dot : list) dot.pos = O;
  }
  list.clear();
}

void Guidelines::ResetTestBall() {
  if (wnd_ == nullptr) return;
  for (int k = 1; k <= kTestBalls; ++k) wnd_->ResetBall(k);
}

Vector2 Guidelines::TutorialDir(int level) {
  switch (level) {
    case 1:
      return {242.0f, -284.0f};
    case 2:
      return {-0.8f, -121.5f};
    case 3:
      return {3.3f, -267.1f};
    default:
      return {};
  }
}

Vector2 Guidelines::XiFu(Vector2 dir, GameModel model, int level, int ctlIndex) {
  if (model != GameModel::Level || ctlIndex != 0 || level < 1 || level > 3) return dir;
  const Vector2 t = TutorialDir(level);
  // Double precision: the product of the lengths is compared with 1e-15.
  const double dl = std::hypot(static_cast<double>(dir.x), static_cast<double>(dir.y));
  const double tl = std::hypot(static_cast<double>(t.x), static_cast<double>(t.y));
  if (dl * tl < 1e-15) return t;
  // Rounding can push the quotient just past 1, where acos gives NaN; the comparison below would
  // then fail and a perfectly aligned drag would not snap.
  const double cosine = std::clamp(
      (static_cast<double>(dir.x) * t.x + static_cast<double>(dir.y) * t.y) / (dl * tl), -1.0, 1.0);
  const double degrees = std::acos(cosine) * 180.0 / M_PI;
  // In level 2 a drag of (0, -100) is about 0.4 degrees off and snaps; (10, -100) is about 6
  // degrees off and stays.
  return degrees < 2.5 ? t : dir;
}
