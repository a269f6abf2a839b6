#pragma once
// One board's world: the pools its balls, blocks and walls come from, the random stream it
// draws from, its walls, balls, blocks (with their links and the level model) and its grid.
// It reports to its host. A board takes nothing from another world's pools and draws nothing
// from another world's stream, so a private board (the bot's) cannot touch the game's.
#include <cstdint>

#include "board/ball_mgr.h"
#include "board/block_mgr.h"
#include "board/game_layout.h"
#include "board/pools.h"
#include "board/wall_mgr.h"
#include "engine/random.h"

class BoardHost;

class BoardWorld {
 public:
  // A world drawing from the process's stream, in one sequence with the screens: the live game.
  explicit BoardWorld(BoardHost& host);
  // A world with a stream of its own, seeded with `seed`.
  BoardWorld(BoardHost& host, std::uint64_t seed);
  BoardWorld(const BoardWorld&) = delete;
  BoardWorld& operator=(const BoardWorld&) = delete;

  engine::RandomStream& random() { return *random_; }
  // Switches to a stream of its own, seeded with `seed` (the game's stream is left alone).
  void OwnStream(std::uint64_t seed);

  // Declared first: the pools outlive everything taken from them.
  PoolsMgr pools;
  WallMgr walls;
  BallMgr balls;
  BlockMgr blocks;
  GameLayout layout;

 private:
  void Attach(BoardHost& host);

  engine::RandomStream own_;
  engine::RandomStream* random_;
};
