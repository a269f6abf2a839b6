#pragma once
// The aim guide `Guidelines`: while the player drags to aim, it turns the drag into a launch
// direction within the allowed angles and lays out the dotted line from the launch point. The
// plain guide runs to the first wall and shows a short stub of the reflection; the golden aim
// moves three of the player's balls in test mode through the real board (the same ball and
// collision code as a volley) and shows up to three segments of the path with its bounces.
// The guide only computes dot positions; the board painter draws them.
#include <span>
#include <vector>

#include "board/ball.h"
#include "engine/vector2.h"
#include "progress/game_model.h"

using engine::Vector2;

class GameWnd;
class WallBlock;

class Guidelines {
 public:
  static constexpr int DotR = 5;               // radius of the marker ball at start, units
  static constexpr int RayLength = 3000;       // length of the ray tested against the walls
  static constexpr float dis = 30.0f;          // spacing of the dots, units
  static constexpr Vector2 O{-10000, -10000};  // parking place of unused dots and the marker
  static constexpr int MaxNum = 1000;          // step limit of the golden-aim simulation
  static constexpr int kTestStepMs = 2;        // one step of the golden-aim simulation, ms
  static constexpr float kFlatY = -0.15f;      // directions with y above this are too flat
  // The flattest allowed directions (y grows downwards, so up is negative).
  static constexpr Vector2 leftMin{-0.99f, -0.14f};
  static constexpr Vector2 rightMin{0.99f, -0.14f};
  // Dots shown at most (the plain guide needs about 40, the golden aim about 70).
  static constexpr std::size_t kMaxDots = 256;

  // One dot of the guide in board units; an invisible dot only keeps its place in the line.
  struct Dot {
    Vector2 pos;
    bool visible = true;
  };

  Guidelines();
  Guidelines(const Guidelines&) = delete;
  Guidelines& operator=(const Guidelines&) = delete;

  // At start: the marker ball joins the board container of `wnd`, parked at O, radius 5.
  // The golden aim moves the balls of `wnd`.
  void Start(GameWnd& wnd);

  // Aims from `endPoint` (the launch point) along `_dir` (any length), lays the guide out again
  // and answers the direction a launch would use. `wallBlocks` are the four walls.
  Vector2 Drawing(Vector2 endPoint, Vector2 _dir, std::span<WallBlock* const> wallBlocks);
  Vector2 DrawStart(Vector2 endPoint, Vector2 _dir, std::span<WallBlock* const> wallBlock);
  // Ends the gesture: test balls 1 to 3 back at the launch point, no dots, marker parked;
  // answers the current direction.
  Vector2 DrawEnd();

  // The plain guide: dots to the first wall hit by the ray, the marker there, four dots along
  // the reflection. Blocks do not stop it.
  void UpdateDraw(std::span<WallBlock* const> wallBlock);
  // The golden aim: up to three segments of the real path, bounded by MaxNum steps.
  void BallTest();
  // Adds a dot (nothing once kMaxDots are shown).
  void DrawDot(Vector2 pos, bool show);
  // Takes every dot off the line (parked at O first when isSet0).
  void Pool2List(bool isSet0);
  // Test balls 1 to 3 back at the launch point.
  void ResetTestBall();

  // A drag turned into a launch direction: normalised (a length of 1e-5 or less gives zero),
  // and replaced by leftMin or rightMin, on the finger's side, when flatter than kFlatY or
  // pointing down.
  static Vector2 ClampDir(Vector2 _dir);
  // The tutorial snap of the game screen: in level mode, before the level's first shot
  // (ctlIndex 0) of levels 1 to 3, an aim within 2.5 degrees of the level's tutorial
  // direction (or a zero aim) becomes that direction; anything else is answered unchanged.
  static Vector2 XiFu(Vector2 dir, GameModel model, int level, int ctlIndex);
  // The tutorial direction of levels 1 to 3 (not normalised); zero for other levels.
  static Vector2 TutorialDir(int level);

  Vector2 dir() const { return dir_; }
  bool onTouch() const { return onTouch_; }
  // True when the last layout was the golden aim.
  bool golden() const { return golden_; }
  // The dots shown now, in drawing order.
  std::span<const Dot> Dots() const { return list; }
  // The marker ball (its picture shows where the plain guide meets a wall).
  const Ball& Marker() const { return _Temp; }
  // Golden-aim steps run by the last BallTest (for tests and benchmarks).
  int LastSteps() const { return lastSteps_; }

 private:
  std::vector<Dot> list;
  Ball _Temp;
  GameWnd* wnd_ = nullptr;
  Vector2 dir_;
  Vector2 endPoint_;
  bool onTouch_ = false;
  bool golden_ = false;
  int lastSteps_ = 0;
};
