#pragma once
// The game screen's aiming touches on the drag panel: a first-finger drag above the touch
// limit aims through the aim guide, a drag below it cancels, and lifting the finger after an
// aim launches. The screen calls Move on touch begin and move, MoveEnd on touch end, and does
// what the answer says (launch, sound, drag panel back to (0, 0)).
#include <span>

#include "engine/vector2.h"
#include "progress/game_model.h"
#include "session/aim_guide.h"

class WallBlock;

// What the screen knows when a touch arrives.
struct AimContext {
  bool canAim = false;  // the game waits for a shot (CanCtl) and the back panel is hidden
  Vector2 launchPoint;  // endDot, board units
  GameModel model = GameModel::Level;
  int level = 1;
  int ctlIndex = 0;                   // launches so far in this level
  std::span<WallBlock* const> walls;  // the four walls
};

class AimGesture {
 public:
  static constexpr float _BtmLineDown = 760.0f;  // touches below this board y do not aim

  enum class MoveResult {
    Ignored,    // not aiming now, or not the first finger
    Aimed,      // the guide follows; launch_dir holds the new direction
    Cancelled,  // below the touch limit: the gesture ended, launch_dir holds the last direction
  };

  explicit AimGesture(Guidelines& guide) : guide_(guide) {}

  // Touch begin or move at `boardPos` (board units) by finger `touchId`.
  MoveResult Move(int touchId, Vector2 boardPos, const AimContext& ctx, Vector2& launch_dir);
  // Touch end by finger `touchId`: true when the volley should leave now along launch_dir
  // (the gesture aimed and the game still waits for a shot, `canCtl`).
  bool MoveEnd(int touchId, bool canCtl, Vector2& launch_dir);

  // An aiming touch is in progress.
  bool _OnTouch() const { return onTouch_; }

 private:
  Guidelines& guide_;
  bool onTouch_ = false;
};
