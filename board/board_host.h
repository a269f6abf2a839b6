#pragma once
// What the board reports to the screen that plays it, and what it asks of it. The board's
// balls and blocks call these handlers when they hit, land, fire or appear; the game screen
// implements them (and so does the bot's private screen). Every ball and block holds the host
// of the board it is on (`host`, set by the board's managers when they take it from a pool),
// so two boards never report to each other. board/ knows the game above it only through this
// interface.
#include "board/block_selector.h"
#include "engine/vector2.h"

class Ball;
class BallMgr;
class BlockBase;
class BlockLink;
class BoardFx;
class BoardWorld;
class WallBlock;
struct BoardRoot;
struct EndlessBoard;
enum class BuffEffect : int;

class BoardHost {
 public:
  virtual ~BoardHost() = default;

  // --- What happened ---

  // A ball (or an effect, with no ball) hits tile `index` (0..3: the walls left, right, top,
  // bottom) for SubNum hit points; the block at that tile index, or null.
  virtual BlockBase* AttackBox(short index, Ball* ball, int SubNum) = 0;
  // Queues a special block for removal at the end of the round.
  virtual void ReleaseBuff(short index) = 0;
  // A special block fires at the blocks `selector` accepts.
  virtual void ReleaseBuff(BlockSelector selector, BuffEffect effect) = 0;
  // Removes the block at `index` now.
  virtual void RemoveBuff(short index) = 0;
  // Adds a ball released by an add-ball block.
  virtual void AddBall(Ball* temp, bool v) = 0;
  // A hit-point block was destroyed.
  virtual void AddScore() = 0;
  // Draws a block (or a wall) into the board.
  virtual void Push(BlockBase* block) = 0;
  // A special block acted: its sound plays this frame.
  virtual void PlayAudioBuff() = 0;

  // --- The board's parts ---

  // The world the board lives in: its pools and random stream.
  virtual BoardWorld& World() = 0;
  virtual WallBlock* GetWall(int i) const = 0;
  virtual BlockLink* GetLink(int tilex, int tiley) = 0;
  virtual bool GetBlock(short index, BlockBase*& block) const = 0;
  virtual BallMgr& Balls() = 0;
  virtual BoardFx& Fx() = 0;
  virtual const BoardRoot* Root() const = 0;
  // The launch point of the next volley, board units.
  virtual engine::Vector2 LaunchPoint() const = 0;
  // Balls at the launch point and rounds played in this game.
  virtual int BallCount() const = 0;
  virtual int DownCount() const = 0;

  // --- The game the board is played in ---

  // Ball speed, board units per tick.
  virtual float BallSpeed() const = 0;
  // Diameter of the ball skin in use, board units.
  virtual int BallDiameter() const = 0;
  // Level being played (0 without a profile) and whether the game is endless.
  virtual int CurrentLevel() const = 0;
  virtual bool IsEndless() const = 0;
  // Points of the block destroyed last in this shot, and the game's running score.
  virtual int StepScore() const = 0;
  virtual int RoundScore() const = 0;
  // The stored endless game (null without a profile), and writing it to the store.
  virtual EndlessBoard* SavedEndless() = 0;
  virtual void StoreEndless() = 0;
};
