// The game screen's aiming: touches on the drag panel become the launch direction, and a
// release launches the volley.
#include "progress/my_data.h"
#include "session/game_wnd.h"

void GameWnd::OnTouch(const engine::Touch& touch) {
  TouchContext context;
  context.touchId = touch.finger;
  context.pos = touch.position - boxs.origin;
  if (touch.phase == engine::TouchPhase::Ended) {
    MoveEnd(context);
  } else {
    Move(context);
  }
}

void GameWnd::Move(const TouchContext& context) {
  if (!_canCtl || backPanelVisible || context.touchId != 0) return;
  if (context.pos.y > kTouchFloor) {
    // Below the launch line the gesture ends without a launch.
    launch_dir = guidelines.DrawEnd();
    _OnTouch = false;
    return;
  }
  launch_dir = guidelines.Drawing(endDot, XiFu(context.pos - endDot), wallMgr.GetBlock());
  lastAimTouch = context.pos;
  _OnTouch = true;
}

void GameWnd::MoveEnd(const TouchContext& context) {
  if (_canCtl && _OnTouch && context.touchId == 0) {
    _OnTouch = false;
    launch_dir = guidelines.DrawEnd();
    ScreenOnClick();
  }
}

Vector2 GameWnd::XiFu(Vector2 dir) const {
  return Guidelines::XiFu(dir, MyData::_GameModel, Level(), CtlIndex);
}
