/*
 * Wires a board's managers to its host, its pools and the one random stream picked by the
 * constructor.
 */
#include "board/board_world.h"

BoardWorld::BoardWorld(BoardHost& host) : random_(&engine::Random::Process()) {
  Attach(host);
}

BoardWorld::BoardWorld(BoardHost& host, std::uint64_t seed) : own_(seed), random_(&own_) {
  Attach(host);
}

void BoardWorld::OwnStream(std::uint64_t seed) {
  own_.Seed(seed);
  random_ = &own_;
  // The level model keeps its own pointer, so it must be switched together with random_.
  blocks._ModelMgr.random = random_;
}

void BoardWorld::Attach(BoardHost& host) {
  balls.host = &host;
  balls.pools = &pools;
  blocks.SetHost(&host);
  blocks.SetPools(pools, *random_);
}
