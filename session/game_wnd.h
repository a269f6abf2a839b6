#pragma once
// The game screen: the window on which both game modes are played. It owns the board (walls,
// blocks, balls) through its managers. This file holds the board's side of the screen: the
// operations that balls and blocks call when they hit, land, fire or appear, and the
// look-ups passed through to the managers.
#include <array>
#include <cstdint>

#include "board/ball_mgr.h"
#include "board/block_mgr.h"
#include "board/box_picture.h"
#include "board/game_layout.h"
#include "session/wall_mgr.h"

class GameWnd {
 public:
  static constexpr float btm = 747.0f;         // the launch line, board units
  static constexpr float kLabelMaxX = 560.0f;  // the ball-count label's x is capped here

  // The single game screen (null until created).
  static GameWnd* inst;

  // Makes the managers, becomes `inst` and places the four walls.
  GameWnd();
  // Gives every ball, block and wall back to its pool.
  ~GameWnd();
  GameWnd(const GameWnd&) = delete;
  GameWnd& operator=(const GameWnd&) = delete;

  // A ball (or an effect, with no ball) hits tile `index` (0..3: the walls left, right, top,
  // bottom) for SubNum hit points; the block at that tile index, or null. A ball at the bottom
  // wall lands unless its shield bounces it.
  BlockBase* AttackBox(short index, Ball* ball, int SubNum);
  // Hits one block: only hit-point blocks take damage; a destroyed one leaves the board.
  void AttackSingleBox(BlockBase* block, int SubNum);
  // Queues a special block for removal at the end of the round (each tile once).
  void ReleaseBuff(short index);
  // A special block fires: the blocks `selector` accepts take 1 hit point (Atk) or 9999
  // (Bomb); RandomDir hits nothing.
  template <class Selector>
  void ReleaseBuff(Selector&& selector, BuffEffect effect) {
    blocks.ReleaseBuff(selector, effect, BuffedBlock);
    HitBuffed(effect);
  }
  // Removes the block at `index` now.
  void RemoveBuff(short index);
  // Adds a ball released by an add-ball block (at the end; placed at (0, 0) only when v).
  void AddBall(Ball* temp, bool v);
  // Adds num balls at the launch point (temporary double-attack balls at the front when
  // isBoxDownEffect); only the last added is visible.
  void AddBall(int num, bool isEffect, bool isBoxDownEffect);
  // A hit-point block was destroyed: it scores for the current round.
  void AddScore();
  // Flags the special-block sound for this frame.
  void PlayAudioBuff() { soundBuff = true; }
  // Draws a block into the board: a wall goes to the wall manager, any other block to the
  // block manager.
  void Push(BlockBase* block);

  // Look-ups passed through.
  bool GetBlock(short index, BlockBase*& block) const { return blocks.TryGetValue(index, block); }
  bool GetBlock(int tilex, int tiley, BlockBase*& block) const {
    return blocks.TryGetValue(static_cast<short>(tilex + 9 * tiley), block);
  }
  WallBlock* GetWall(int i) const { return wallMgr[i]; }
  BlockLink* GetLink(int tilex, int tiley) { return blocks.GetLink(tilex, tiley); }
  void AddData(int h, std::uint16_t index, BlockType type, int num) {
    blocks.AddData(h, index, type, num);
  }
  Ball* GetBall(int i) const { return _ballmgr.Getball(i); }
  // Puts ball i at the launch point.
  void ResetBall(int i);
  void ChangeLine() { blocks.ChangeLine(); }
  void InitBlock() { blocks.InitBlock(); }
  // A new game's launch point (318, 747 - skin diameter / 2) with ballNum balls.
  void initBox(int ballNum);
  // The ball count at the launch point: "x<n>", or "x<base>+<extra>" in level mode.
  void InitBallNum(int n);
  // All balls of the player.
  int _BallNum() const { return _ballmgr.Count(); }

  WallMgr wallMgr;
  BlockMgr blocks;
  BallMgr _ballmgr;
  GameLayout layout;
  BoardRoot boxs;  // the board container "boxs"
  IndexQueue BuffedBlock;
  IndexQueue ClearBuffQueue;

  bool _canCtl = true;
  bool isFirstDowning = false;
  bool IsPre = false;
  bool haveAddScoreBuff = false;
  int CtlIndex = 0;
  int _CurAtkNum = 0;
  int _BallDownNum = 0;
  int _LvBallNum = 0;
  int _SubBallNum = 0;
  int downCount = 0;
  int _BoxDownTime = 100;
  Vector2 endDot{318.0f, 733.0f};
  Vector2 launch_dir{0.0f, -1.0f};

  // Sound flags of this frame (the sound manager plays and clears them).
  bool soundHit = false;
  bool soundLightning = false;
  bool soundBomb = false;
  bool soundBuff = false;
  // Blocks destroyed by hits, for the achievements.
  int brokenBoxes = 0;

  // The ball-count label "title" at the launch point.
  struct CountLabel {
    bool visible = false;
    Vector2 pos;
    std::array<char, 32> text{};
  } ballNumLab;

 private:
  void HitBuffed(BuffEffect effect);
  // The bottom wall takes a ball: the first of the round fixes the launch point.
  void Land(Ball& ball);
  // Diameter of the skin in use.
  static int SkinDiameter();
};
