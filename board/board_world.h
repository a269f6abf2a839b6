#pragma once
// One board's world: the pools its balls, blocks and walls come from, the random stream it
// draws from, its walls, balls, blocks (with their links and the level model), its grid, its
// launch point and its tick count. It steps itself (`Step`) and keeps what happened as
// events for the game to read after the step; the rules of contact (damage, the shield's
// landing, the beams' and bombs' damage, the special blocks queued for the round's end) are
// its own. A board takes nothing from another world's pools and draws nothing from another
// world's stream, so a private board (the bot's) cannot touch the game's. What it asks of the
// game above (speed, skin, level, mode, score) it asks its host.
#include <cstdint>

#include "board/ball_mgr.h"
#include "board/block_mgr.h"
#include "board/block_selector.h"
#include "board/board_events.h"
#include "board/board_host.h"
#include "board/box_picture.h"
#include "board/endless_board.h"
#include "board/game_layout.h"
#include "board/pools.h"
#include "board/wall_mgr.h"
#include "engine/random.h"

class BoardFx;
class BlockLink;
class WallBlock;
enum class BuffEffect : int;

class BoardWorld {
 public:
  // A world drawing from the process's stream, in one sequence with the screens: the live game.
  explicit BoardWorld(BoardHost& host);
  // A world with a stream of its own, seeded with `seed`.
  BoardWorld(BoardHost& host, std::uint64_t seed);
  // Gives every ball, block and wall back to its pool.
  ~BoardWorld();
  BoardWorld(const BoardWorld&) = delete;
  BoardWorld& operator=(const BoardWorld&) = delete;

  engine::RandomStream& random() { return *random_; }
  // Switches to a stream of its own, seeded with `seed` (the game's stream is left alone).
  void OwnStream(std::uint64_t seed);

  // One logic tick of `tickMs`: the balls fly, hit and land. Answers the events gathered
  // since the reader last cleared them, with allLanded for this step.
  const BoardEvents& Step(int tickMs);
  // Ticks this world has stepped, and the game time they make (16 ms each), as the beams
  // count it.
  std::int64_t Ticks() const { return ticks_; }
  float Time() const;
  BoardEvents& Events() { return events_; }
  const BoardEvents& Events() const { return events_; }

  // --- The rules of contact ---

  // A ball (or an effect, with no ball) hits tile `index` (0..3: the walls left, right, top,
  // bottom) for SubNum hit points; the block at that tile index, or null. A ball at the bottom
  // wall lands unless its shield bounces it (or the balls were called down).
  BlockBase* AttackBox(short index, Ball* ball, int SubNum);
  // Queues a special block for removal at the end of the round (each tile once).
  void ReleaseBuff(short index);
  // A special block fires at the blocks `selector` accepts (1 point for a beam, all for a bomb).
  void ReleaseBuff(BlockSelector selector, BuffEffect effect);
  // Removes the block at `index` now.
  void RemoveBuff(short index);
  // A ball released by an add-ball block joins the end of the list.
  void AddReleasedBall(Ball* ball);
  // Draws a block (or a wall) into the board: a wall to the walls, any other to the blocks.
  void Push(BlockBase* block);
  // The bottom wall takes a ball: the first of the volley fixes the launch point.
  void Land(Ball& ball);
  // Adds num balls at the launch point (temporary double-attack balls at the front when
  // doubles); only the last added is visible.
  void AddBalls(int num, bool doubles);
  // Launches every ball along the unit vector `dir`; the first to land fixes the launch point.
  void Launch(engine::Vector2 dir);
  // Every ball, block and model row goes and the queues are forgotten: an empty board.
  void Empty();
  // The special blocks queued in this round go.
  void RemoveReleased();
  // Forgets the queued special blocks and firings (an emptied or undone board).
  void ForgetQueues();
  const IndexQueue& Released() const { return released_; }

  // --- Questions of its parts and of the game ---

  WallBlock* GetWall(int i) const { return walls[i]; }
  BlockLink* GetLink(int tilex, int tiley) { return blocks.GetLink(tilex, tiley); }
  bool GetBlock(short index, BlockBase*& block) const { return blocks.TryGetValue(index, block); }
  BoardFx& Fx() { return blocks.fx; }
  const BoardRoot* Root() const { return &root; }
  engine::Vector2 LaunchPoint() const { return launchPoint; }
  float BallSpeed() const { return host_->BallSpeed(); }
  int BallDiameter() const { return host_->BallDiameter(); }
  int CurrentLevel() const { return host_->CurrentLevel(); }
  bool IsEndless() const { return host_->IsEndless(); }
  int StepScore() const { return host_->StepScore(); }
  void AddScore() { host_->AddScore(); }

  // The endless game as it stands between rounds: rounds played, score, balls and the board
  // from row 1 up (a height of 0 while no model row beyond the first screen was made).
  EndlessBoard Snapshot(int roundsPlayed, int score, int ballCount) const;

  // Declared first: the pools outlive everything taken from them.
  PoolsMgr pools;
  WallMgr walls;
  BallMgr balls;
  BlockMgr blocks;
  GameLayout layout;
  BoardRoot root;  // the board container the pictures hang in
  // Where the next volley leaves from, board units.
  engine::Vector2 launchPoint = GameLayout::kStartPoint;
  // The next ball to land is the volley's first (it fixes the launch point).
  bool firstLanding = false;
  // The balls were called down: they land whatever shield they still carry.
  bool calledDown = false;

 private:
  void Attach();
  void HitBuffed(BuffEffect effect);
  // Hits one block: only hit-point blocks take damage; a destroyed one leaves the board.
  void AttackSingleBox(BlockBase* block, int SubNum);

  BoardHost* host_;
  engine::RandomStream own_;
  engine::RandomStream* random_;
  std::int64_t ticks_ = 0;
  BoardEvents events_;
  IndexQueue buffed_;    // blocks a firing hits, with the effect that queued each
  IndexQueue released_;  // special blocks that go at the round's end
};
