/*
 * Drives one board: each tick moves the balls, and their contacts come back through AttackBox,
 * which deals damage, lands balls and plays the walls. Special blocks call ReleaseBuff with a
 * selector, which queues the targets, and HitBuffed then sends each through AttackBox again
 * without a ball. What happened gathers in events_ across steps until the reader clears it. Launch
 * must come before the volley's landings, because it arms the flag by which Land fixes the next
 * launch point.
 */
#include "board/board_world.h"

#include "board/hp_block.h"
#include "engine/clock.h"

BoardWorld::BoardWorld(BoardHost& host) : host_(&host), random_(&engine::Random::Process()) {
  Attach();
}

BoardWorld::BoardWorld(BoardHost& host, std::uint64_t seed)
    : host_(&host), own_(seed), random_(&own_) {
  Attach();
}

BoardWorld::~BoardWorld() {
  balls.ClearBalls(-1);
  blocks.ClearAllBlock(true);
  blocks.ModelClear();
  // Push sends walls to `walls` and not to `blocks`, so clearing the blocks does not give them
  // back.
  for (WallBlock* wall : walls.wallBlocks) pools.ResetValue(wall);
}

void BoardWorld::OwnStream(std::uint64_t seed) {
  own_.Seed(seed);
  random_ = &own_;
  // The model manager keeps its own pointer to the stream, so it must be switched too or it would
  // go on drawing from the old one.
  blocks._ModelMgr.random = random_;
}

void BoardWorld::Attach() {
  balls.world = this;
  balls.pools = &pools;
  blocks.SetWorld(this);
  blocks.SetPools(pools, *random_);
  root.origin = GameLayout::kOrigin;
  // The layout is handed this world, so the links above are set first.
  layout.Start(*this);
}

const BoardEvents& BoardWorld::Step(int tickMs) {
  ++ticks_;
  events_.allLanded = balls.Update(tickMs);
  return events_;
}

// Counts ticks, whatever tickMs was passed to Step: 125 ticks make 2.0 s. The product is taken in
// double and narrowed once, so no rounding error builds up.
float BoardWorld::Time() const {
  return static_cast<float>(static_cast<double>(ticks_) * engine::Clock::kTickSeconds);
}

BlockBase* BoardWorld::AttackBox(short index, Ball* ball, int SubNum) {
  BlockBase* block = nullptr;
  if (blocks.TryGetValue(index, block)) {
    // One hit can raise `destroyed` by several when it sets off a bomb; comparing before and after
    // still credits the ball with one block.
    const int destroyed = events_.destroyed;
    AttackSingleBox(block, SubNum);
    // Blocks a ball destroys count for the tasks; those of beams and bombs do not.
    if (ball != nullptr && events_.destroyed != destroyed) ++events_.destroyedByBalls;
  }
  // Balls called down land at the bottom whatever shield they still carry.
  if (index == GameLayout::DownWall && ball != nullptr && (calledDown || ball->SubBuff())) {
    Land(*ball);
  }
  // A beam or bomb reaching the bottom index plays no wall, as it has no ball.
  if (index < GameLayout::DownWall || (index == GameLayout::DownWall && ball != nullptr)) {
    walls.Play(index);
  }
  return block;
}

void BoardWorld::AttackSingleBox(BlockBase* block, int SubNum) {
  events_.hit = true;
  HPBlock* hp = BlockMgr::AsHP(block);
  if (hp == nullptr) return;
  if (hp->SubHP(SubNum, false)) {
    blocks.Remove(hp);
    blocks.ChangeLine();
    ++events_.destroyed;
  }
}

void BoardWorld::ReleaseBuff(BlockSelector selector, BuffEffect effect) {
  // Targets are queued before any is hit, so the removals do not disturb the search for them. The
  // borrowed selector is not needed after this call.
  blocks.ReleaseBuff(selector, effect, buffed_);
  HitBuffed(effect);
}

void BoardWorld::HitBuffed(BuffEffect effect) {
  if (effect == BuffEffect::Atk) events_.lightning = true;
  if (effect == BuffEffect::Bomb) events_.bomb = true;
  // A destroyed bomb may fire inside this loop and drain the queue itself; each entry keeps
  // the damage of the firing that queued it.
  short index = 0;
  BuffEffect queuedBy = effect;
  while (buffed_.Dequeue(index, queuedBy)) {
    if (queuedBy == BuffEffect::Atk) AttackBox(index, nullptr, 1);
    if (queuedBy == BuffEffect::Bomb) AttackBox(index, nullptr, 9999);
  }
}

void BoardWorld::ReleaseBuff(short index) {
  if (!released_.Contains(index)) released_.Enqueue(index);
}

void BoardWorld::RemoveBuff(short index) {
  blocks.Remove(index);
}

void BoardWorld::AddReleasedBall(Ball* ball) {
  balls.AddBall(ball, false, engine::Vector2{}, false);
  events_.buff = true;
}

void BoardWorld::Push(BlockBase* block) {
  if (block == nullptr) return;
  if (block->_Type() == BlockType::WallBlock) {
    walls.Push(block);
    return;
  }
  block->DrawBox(&root);
  blocks.Add(block, true);
}

void BoardWorld::Land(Ball& ball) {
  ++events_.landed;
  if (firstLanding) {
    firstLanding = false;
    events_.firstLanded = true;
    // The centre is raised by the radius, so the ball's lower edge rests on the launch line. Later
    // balls go to this same point, wherever they came down.
    launchPoint = {ball._Pos.x, GameLayout::kLaunchLine - static_cast<float>(ball.radius())};
    ball.SetPos(launchPoint, false, false, 0.0f);
  } else {
    ball.SetPos(launchPoint, true, true, 0.5f);
  }
}

void BoardWorld::AddBalls(int num, bool doubles) {
  Ball* last = nullptr;
  for (int i = 0; i < num; ++i) {
    Ball* ball = pools.GetValue<Ball>(PoolType::Ball);
    // An exhausted pool ends the loop early: fewer than num balls join, and the last one obtained
    // is still shown.
    if (ball == nullptr) break;
    ball->world = this;
    ball->SetValue(&root, doubles);
    balls.AddBall(ball, true, launchPoint, doubles);
    ball->Hide();
    last = ball;
  }
  if (last != nullptr) last->Show();
}

void BoardWorld::Launch(engine::Vector2 dir) {
  firstLanding = true;
  balls.LaunchInit(dir);
}

// The launch point, tick count and gathered events are left as they are.
void BoardWorld::Empty() {
  balls.ClearBalls(-1);
  blocks.ClearAllBlock(true);
  blocks.ModelClear();
  ForgetQueues();
}

void BoardWorld::RemoveReleased() {
  short index = 0;
  while (released_.Dequeue(index)) blocks.Remove(index);
}

void BoardWorld::ForgetQueues() {
  released_.clear();
  buffed_.clear();
}

EndlessBoard BoardWorld::Snapshot(int roundsPlayed, int score, int ballCount) const {
  return blocks.Snapshot(roundsPlayed, score, ballCount);
}
