// The game screen's aiming: touches on the drag panel become the launch direction, and a
// release launches the volley.
#include "gui/groot.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "ui_framework/sound_mgr.h"

// Touches are made relative to boxs.origin and split by phase: Ended goes to MoveEnd, every other
// phase to Move. Move lets the gesture turn launch_dir, and a release the gesture accepts launches
// along that direction through ScreenOnClick.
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
  AimContext aim;
  // _canCtl is false from launch until Clear ends the round, so a volley in flight cannot be
  // re-aimed.
  aim.canAim = _canCtl && !backPanelVisible;
  aim.launchPoint = endDot;
  aim.model = MyData::_GameModel;
  aim.level = Level();
  aim.ctlIndex = CtlIndex;
  aim.walls = wallMgr.GetBlock();
  if (gesture.Move(context.touchId, context.pos, aim, launch_dir) ==
      AimGesture::MoveResult::Aimed) {
    lastAimTouch = context.pos;
  }
  _OnTouch = gesture._OnTouch();
}

void GameWnd::MoveEnd(const TouchContext& context) {
  const bool launch = gesture.MoveEnd(context.touchId, _canCtl, launch_dir);
  _OnTouch = gesture._OnTouch();
  if (launch) {
    ScreenOnClick();
    soundMgr->Fanshou();
  }
}

Vector2 GameWnd::XiFu(Vector2 dir) const {
  return Guidelines::XiFu(dir, MyData::_GameModel, Level(), CtlIndex);
}
