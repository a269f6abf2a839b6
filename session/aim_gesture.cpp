/*
 * Tracks whether a first-finger drag is aiming: a move above the limit sets onTouch_ and a move
 * below it clears the flag, so MoveEnd launches nothing after a cancelled drag.
 */
#include "session/aim_gesture.h"

AimGesture::MoveResult AimGesture::Move(int touchId, Vector2 boardPos, const AimContext& ctx,
                                        Vector2& launch_dir) {
  // launch_dir keeps the caller's value when the touch is ignored.
  if (!ctx.canAim || touchId != 0) return MoveResult::Ignored;
  if (boardPos.y > _BtmLineDown) {
    launch_dir = guide_.DrawEnd();
    onTouch_ = false;
    return MoveResult::Cancelled;
  }
  const Vector2 d =
      Guidelines::XiFu(boardPos - ctx.launchPoint, ctx.model, ctx.level, ctx.ctlIndex);
  launch_dir = guide_.Drawing(ctx.launchPoint, d, ctx.walls);
  onTouch_ = true;
  return MoveResult::Aimed;
}

bool AimGesture::MoveEnd(int touchId, bool canCtl, Vector2& launch_dir) {
  if (!canCtl || !onTouch_ || touchId != 0) return false;
  onTouch_ = false;
  launch_dir = guide_.DrawEnd();
  return true;
}
