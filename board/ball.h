#pragma once
// One ball on the board: a circle with a direction and a speed that advances itself in the
// logic tick, in sub-steps of at most half its radius near blocks, bounces off the deepest
// contact of its 3 x 3 tile neighbourhood, reports every contact to its world and lands
// on the bottom wall.
#include <array>

#include "board/block_link.h"
#include "board/box_picture.h"
#include "board/circle.h"
#include "board/pools.h"
#include "board/tarn_utils.h"
#include "engine/random.h"

class BoardWorld;
class BlockBase;

enum class BallStatus : int {
  Off = 0,    // at rest, or falling after a recall; blocks ignore it, walls still bounce it
  Pause = 1,  // landed
  On = 2,     // flying after a launch
  Test = 3,   // moved by the aim guide to predict a path
};

// A ring image around the ball (shield, double attack).
struct BallRing {
  bool shown = false;
  float size = 0.0f;  // square side, units
};

class Ball final : public Circle, public IPool {
 public:
  static constexpr std::string_view kComponent = "ball";
  // A direction whose smaller component is below this flies flat, along an axis.
  static constexpr float kFlat = 0.025f;
  // Flat contacts in a row that tilt the ball: a ball flying flat between two faces (walls,
  // bricks, triangles) bounces back and forth on the same line for ever.
  static constexpr int kFlatContacts = 4;
  // What a tilt adds to the smaller component of the direction.
  static constexpr float kTilt = 0.03f;
  // Contacts in a row that keep the ball's slope and break nothing, after which it is tilted:
  // bounces off axis-aligned faces keep |dx| and |dy|, so a ball can orbit the strip between
  // the top wall and the bricks (or any closed path) on one slope for minutes.
  static constexpr int kOrbitContacts = 8;
  // ... once it has flown this long without breaking a block, ms: shorter runs of bounces on
  // one slope are the ordinary grind of a volley through bricks.
  static constexpr int kOrbitMs = 8000;

  // The radius; setting it also sets the longest sub-step near blocks.
  int radius() const override { return _radius; }
  void radius(int value) override;

  // IPool.
  PoolType _PoolType() const override { return PoolType::Ball; }
  // Back to the pool: stopped, picture off-screen.
  void Reset() override;
  void Dispose() override;
  bool _Reseted() const override { return reseted_; }
  // Taken from its pool, the object belongs to no board until its new board sets `world`.
  void _Reseted(bool value) override {
    reseted_ = value;
    if (!value) world = nullptr;
  }

  // Prepares a ball taken from the pool for the board container `root`; a double-attack ball
  // (`_AtkDouble`) takes 2 hit points per contact and draws above the others.
  Ball* SetValue(const BoardRoot* root, bool _AtkDouble);
  // Clears the position and end position, status Off, single attack.
  Ball* SetValue();
  // Starts flying along `_dir`; a ball released by an add-ball block (`_isShowbuff`) flies at
  // half speed until its first contact.
  void Launch(Vector2 _dir, bool _isShowbuff);
  // The same for the aim guide's test ball.
  void LaunchTest(Vector2 _dir);
  // Advances the ball by `tick` ms; true when it has landed (status Pause).
  bool Update(int tick);
  // The aim guide's move: no contact check.
  void UpdateTest(int tick);
  // The aim guide's contact query: true on a hit with the new direction, the tile index of the
  // deepest contact and the corrected position. Nothing is reported.
  bool CheckWarningTest(Vector2& v, int& blockId, Vector2& hitp);
  // Runs the ball's own animations (landing slide, delayed recall) for `ms` of game time.
  void UpdateTweens(int ms) {
    if (downPending_ || sliding_) RunTweens(ms);
  }
  // Each drawn frame: moves the picture to the ball.
  void UpdateDraw();

  void SetPos(Vector2 p);
  void SetPos(float px, float py) { SetPos(Vector2{px, py}); }
  // Parks the ball at `_pos`: with isAni and onlyX the picture slides along x over t seconds
  // and the ball counts as landed when the slide ends; otherwise it counts at once.
  void SetPos(Vector2 _pos, bool isAni, bool onlyX, float t);
  void SetBoxOnly(Vector2 p) { box.pos = p; }
  void SetPosEnd(Vector2 p) { endPos = p; }
  // Applies the profile's skin: icon and radius.
  void SetBallType();
  // A random upward direction at most 30 degrees off the vertical, drawn from `random` (the
  // stream of the ball's board).
  void RandomDir(engine::RandomStream& random);
  Vector2 dir() const { return _dir; }
  void SetDir(Vector2 value) { _dir = value; }

  // Recall: stop, then fall straight down (after i x 5 ms when already launched).
  void CallBack(bool isDown, int i);
  // Falls straight down at 1 unit per ms, switched off.
  void DownV_OFF();
  void StopAtk(bool isDown);
  void SetOff();
  // After a failed tile look-up: back to the launch point, counted as landed.
  void CatchReset();

  // Shield: three more bounces off the bottom line.
  void AddTaoTaoBuff();
  // Uses a shield charge at the bottom line; true when the ball lands.
  bool SubBuff();
  void ResetBuff();

  // True when a live block or a wall is in the 3 x 3 neighbourhood.
  bool Haveblocks() const;
  // What stands in direction i (a LinkDir): the neighbour tile's block (or none), or the wall
  // in that direction when the tile is on the grid's edge (none for the corners).
  BlockBase* GetBlock(int i) const {
    if (_HashBlock == nullptr || i < 0 || i >= LinkDir::MAX) return nullptr;
    const Neighbourhood& near = Near();
    const auto k = static_cast<std::size_t>(i);
    return near.tiles[k] != nullptr ? near.tiles[k]->_Content : near.walls[k];
  }
  // The blocks and walls around the ball's tile, in direction order (GetBlock of 0..8 without
  // the empty ones).
  const InlineList<BlockBase*, LinkDir::MAX>& NearShapes() const { return Near().shapes; }
  // Looks up the ball's tile when it changed.
  void SetUpBlock() {
    // Within the spans of its tile the ball is still on it: no look-up.
    if (_Pos.x >= tileLoX_ && _Pos.x <= tileHiX_ && _Pos.y >= tileLoY_ && _Pos.y <= tileHiY_) {
      return;
    }
    LookUpTile();
  }
  // Reports a contact with tile (or wall) `index` to the world.
  void HitBlock(short index);
  BlockBase* Attack(short index);

  // Consumes launch delay: the ms of `tick` left for moving.
  int PushTime(int tick);
  void SetPushTime(int value) { pushTime = value; }
  void Show() { box.visible = true; }
  void Hide();

  int _AtkNum() const { return __atknum; }
  void _AtkNum(int value);
  bool CanCarsh() const { return status == BallStatus::On || status == BallStatus::Test; }
  float V() const { return _v; }

  int pushTime = 0;  // ms of launch delay left
  BallStatus status = BallStatus::Off;
  BoxPicture box;
  BallRing _Taotaobuff;  // the shield ring "taotaobuff"
  BallRing _Wudi;        // the double-attack ring "wudi"
  float _v = 0.0f;       // units per ms
  Vector2 _dir;
  Vector2 endPos;
  bool isUpdateBall = false;
  int useTime = 0;
  BlockLink* _HashBlock = nullptr;
  int _TaoTaoBuff = 0;
  bool isShowbuff = false;
  int _TickRadius = 0;
  int _WallCount = 0;
  // Contacts in a row after which the ball flew flat (along an axis); see CheckWarning.
  int flatContacts = 0;
  // Contacts in a row on one slope (the smaller of |dx| and |dy|, `orbitSlope`) in which the
  // ball broke no block; see BreakOrbit.
  int orbitContacts = 0;
  int orbitTilts = 0;  // orbit tilts since the ball last broke a block
  int orbitMs = 0;     // ms flown since the ball last broke a block
  float orbitSlope = -1.0f;
  // The random-direction block whose cell the ball is in and that has redirected it on this
  // visit; -1 when none.
  short randomDirCell = -1;
  Vector2 hitPoint;
  Vector2 normal;
  HitIndexList indexs;
  short hitindex = 0;
  BoardWorld* world = nullptr;  // the board this ball flies on; set before SetValue
  int _TileX = -1;
  int _TileY = -1;

 private:
  void UpdateTickRadius();
  void CheckWarning();
  // After a contact: counts flat contacts in a row and tilts the ball after kFlatContacts.
  void BreakFlatLoop();
  // After a contact: counts contacts in a row that kept the slope and broke nothing, and
  // steepens the ball after kOrbitContacts.
  void BreakOrbit();
  // A block hit by the last contact's reports was destroyed or spent.
  bool brokeBlock_ = false;
  // The bootstrap's base speed (1 unit per ms without one).
  float BaseSpeed() const;
  // Diameter of the skin every player owns, used when the ball is on no world.
  static constexpr int kDefaultDiameter = 28;

  // What the nine directions of the tile `_HashBlock` hold, read once per tile, world and
  // refresh of the tiles: the neighbour link, or for a direction off the grid the wall there,
  // and the blocks and walls found, in direction order.
  struct Neighbourhood {
    const BlockLink* link = nullptr;
    const BoardWorld* world = nullptr;
    unsigned version = 0;
    bool wallNear = false;  // the tile is on the grid's edge
    InlineList<BlockBase*, LinkDir::MAX> shapes;
    std::array<BlockLink*, LinkDir::MAX> tiles{};
    std::array<BlockBase*, LinkDir::MAX> walls{};
  };
  const Neighbourhood& Near() const {
    if (near_.link == _HashBlock && near_.world == world &&
        (_HashBlock == nullptr || near_.version == _HashBlock->contentVersion)) {
      return near_;
    }
    return ReadNear();
  }
  const Neighbourhood& ReadNear() const;
  // Forgets the tile: the next SetUpBlock looks it up.
  void ForgetTile();
  void RunTweens(int ms);
  void LookUpTile();
  // The world's four walls, by wall index, as the world gave them (read once per world).
  mutable const BoardWorld* wallsHost_ = nullptr;
  mutable std::array<BlockBase*, 4> hostWalls_{};

  mutable Neighbourhood near_;
  // The positions that keep the ball on tile (_TileX, _TileY); empty when unknown.
  float tileLoX_ = 1.0f, tileHiX_ = 0.0f, tileLoY_ = 1.0f, tileHiY_ = 0.0f;

  int __atknum = 1;
  bool reseted_ = false;
  // Landing slide of the picture along x.
  bool sliding_ = false;
  int slideMs_ = 0;
  int slideElapsed_ = 0;
  float slideFromX_ = 0.0f;
  float slideToX_ = 0.0f;
  // Delayed fall of a recalled ball.
  bool downPending_ = false;
  int downDelayMs_ = 0;
};
