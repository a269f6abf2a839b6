#include "board/ball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/block_base.h"
#include "board/board_world.h"
#include "board/game_layout.h"
#include "board/wall_block.h"
#include "engine/log.h"
#include "engine/random.h"

using TarnUtils::Utils;

float Ball::BaseSpeed() const {
  return world != nullptr ? world->BallSpeed() : 1.0f;
}

void Ball::radius(int value) {
  _radius = value;
  UpdateTickRadius();
}

// The milliseconds needed to fly half a radius, the longest step near a block: radius 10 at speed
// 1 gives 5. It depends on both _radius and _v, so it must be renewed whenever either changes.
void Ball::UpdateTickRadius() {
  _TickRadius = _v > 0.0f ? static_cast<int>(static_cast<float>(_radius) * 0.5f / _v) : 0;
}

void Ball::Reset() {
  _v = 0.0f;
  _TickRadius = 0;
  box.pos = {-5000, -5000};
  sliding_ = false;
  downPending_ = false;
  // A pooled ball may come back on another board: forget the tile.
  ForgetTile();
}

// The emptied component name makes the next SetValue set the picture up again.
void Ball::Dispose() {
  box = BoxPicture{};
}

// The order matters: SetBallType sets the radius from which _AtkNum sizes its picture, and
// SetValue() puts the attack back to 1, so the double attack has to come last.
Ball* Ball::SetValue(const BoardRoot* root, bool _AtkDouble) {
  if (box.component.empty()) {
    box.component = kComponent;
    box.touchable = false;
    if (root != nullptr) {
      box.parent = root;
      Reset();
    }
  }
  // (A double-attack ball is drawn above the others; the drawing orders pictures by that.)
  SetBallType();
  SetValue();
  if (_AtkDouble) _AtkNum(2);
  return this;
}

Ball* Ball::SetValue() {
  endPos = {};
  _Pos = {};
  status = BallStatus::Off;
  _AtkNum(1);
  return this;
}

void Ball::SetBallType() {
  const int diameter = world != nullptr ? world->BallDiameter() : kDefaultDiameter;
  radius(diameter / 2);
  ResetBuff();
  if (__atknum == 2) _AtkNum(2);
}

void Ball::_AtkNum(int value) {
  __atknum = value;
  _Wudi.shown = value == 2;
  _Wudi.size = static_cast<float>(2 * _radius + 8);
}

void Ball::Launch(Vector2 d, bool s) {
  status = BallStatus::On;
  flatContacts = 0;
  orbitContacts = 0;
  orbitTilts = 0;
  orbitMs = 0;
  orbitSlope = -1.0f;
  randomDirCell = -1;
  isShowbuff = s;
  _v = s ? BaseSpeed() * 0.5f : BaseSpeed();
  UpdateTickRadius();
  _dir = d;
}

void Ball::LaunchTest(Vector2 d) {
  status = BallStatus::Test;
  _v = isShowbuff ? BaseSpeed() * 0.5f : BaseSpeed();
  UpdateTickRadius();
  _dir = d;
}

bool Ball::Update(int tick) {
  while (true) {
    if (pushTime > 0) {
      const int old = pushTime;
      pushTime -= tick;
      if (pushTime >= 0) break;  // still waiting
      tick -= old;
    }
    if (tick <= 0 || _v <= 0.0f || status == BallStatus::Test) break;
    Show();
    SetUpBlock();
    if (_v <= 0.0f) break;  // sent back to the launch point
    const bool near = Haveblocks();
    // At least 1 ms, so that the loop always advances.
    const int s = near ? std::max(1, std::min(tick, _TickRadius)) : tick;
    useTime = s;
    endPos = _Pos + _dir * (_v * static_cast<float>(s));
    orbitMs += s;
    if (near) CheckWarning();
    _Pos = endPos;
    isUpdateBall = true;
    tick -= s;
  }
  return status == BallStatus::Pause;
}

void Ball::CheckWarning() {
  hitindex = 0;
  indexs.clear();
  if (!Utils::GetFit(*this, hitPoint, normal, indexs, hitindex)) return;
  if (isShowbuff) {
    _v = BaseSpeed();
    UpdateTickRadius();
  }
  _dir = normal;
  endPos = hitPoint;
  brokeBlock_ = false;
  // On the first level only the deepest contact counts.
  const bool firstLevel = world != nullptr && !world->IsEndless() && world->CurrentLevel() == 1;
  if (firstLevel) {
    HitBlock(hitindex);
  } else {
    const HitIndexList hits = indexs;  // reports may run further queries
    for (short index : hits) HitBlock(index);
  }
  if (_WallCount > 8) {
    // Tilt downwards to break endless bouncing between the side and top walls.
    _dir = NormalizeOrZero(_dir + Vector2{0.0f, kTilt});
    _WallCount = 0;
  }
  BreakFlatLoop();
  BreakOrbit();
  indexs.clear();
}

void Ball::BreakOrbit() {
  const float ax = std::fabs(_dir.x);
  const float ay = std::fabs(_dir.y);
  const float slope = std::min(ax, ay);
  // A flat ball is the flat rule's; a broken block or a new slope starts a new path.
  if (brokeBlock_) {
    orbitTilts = 0;
    orbitMs = 0;
  }
  if (brokeBlock_ || slope < kFlat || std::fabs(slope - orbitSlope) > 1e-4f) {
    orbitSlope = slope;
    orbitContacts = 0;
    return;
  }
  if (++orbitContacts < kOrbitContacts || orbitMs < kOrbitMs) return;
  orbitContacts = 0;
  // Steeper on the smaller component, away from the axis the ball flies nearest to, as the
  // flat rule tilts a ball off its axis: the bounces then land elsewhere and the path opens.
  // Each further tilt before a block breaks is one kTilt larger.
  const float tilt = kTilt * static_cast<float>(++orbitTilts);
  Vector2 d = _dir;
  if (ay <= ax) {
    d.y += d.y < 0.0f ? -tilt : tilt;
  } else {
    d.x += d.x < 0.0f ? -tilt : tilt;
  }
  _dir = NormalizeOrZero(d);
  orbitSlope = std::min(std::fabs(_dir.x), std::fabs(_dir.y));
}

// Counts contacts in a row that leave the ball flying almost level or almost upright, and tilts it
// at number kFlatContacts. One contact with a slanted direction restarts the count.
void Ball::BreakFlatLoop() {
  const bool horizontal = std::fabs(_dir.y) < kFlat;
  const bool vertical = std::fabs(_dir.x) < kFlat;
  if (!horizontal && !vertical) {
    flatContacts = 0;
    return;
  }
  if (++flatContacts < kFlatContacts) return;
  flatContacts = 0;
  // Flying along a row: downwards, towards the bottom line. Along a column: towards the
  // middle of the board. A ball still flat after one tilt is tilted again a few contacts on.
  constexpr float middle = (GameLayout::kLeftFace + GameLayout::kRightFace) / 2.0f;
  const Vector2 tilt =
      horizontal ? Vector2{0.0f, kTilt} : Vector2{_Pos.x < middle ? kTilt : -kTilt, 0.0f};
  _dir = NormalizeOrZero(_dir + tilt);
}

void Ball::HitBlock(short index) {
  BlockBase* block = Attack(index);
  isShowbuff = false;
  if (block != nullptr && block->_Release()) brokeBlock_ = true;
  if (index < 3 || (block != nullptr && block->Wudi())) {
    ++_WallCount;
  } else {
    _WallCount = 0;
  }
}

BlockBase* Ball::Attack(short index) {
  return world != nullptr ? world->AttackBox(index, this, __atknum) : nullptr;
}

// Takes a single step per call, and near a block it leaves the rest of the tick unused. It neither
// turns the ball nor attacks; CheckWarningTest reports the contact.
void Ball::UpdateTest(int tick) {
  const bool near = Haveblocks();
  SetUpBlock();
  const int s = near ? std::max(1, std::min(tick, _TickRadius)) : tick;
  useTime = s;
  endPos = _Pos + _dir * _v * static_cast<float>(s);
  Show();
  _Pos = endPos;
  isUpdateBall = true;
}

// Reports a contact without changing _dir or telling the host. A miss also leaves blockId at 0, so
// only the return value tells the two apart.
bool Ball::CheckWarningTest(Vector2& v, int& blockId, Vector2& hitp) {
  blockId = 0;
  hitindex = 0;
  v = hitp = {};
  indexs.clear();
  if (!Utils::GetFit(*this, hitPoint, normal, indexs, hitindex)) return false;
  v = normal;
  hitp = hitPoint;
  indexs.clear();
  blockId = hitindex;
  return true;
}

void Ball::RunTweens(int ms) {
  if (downPending_) {
    downDelayMs_ -= ms;
    if (downDelayMs_ <= 0) {
      downPending_ = false;
      DownV_OFF();
    }
  }
  if (sliding_) {
    slideElapsed_ += ms;
    // Linear in time: from x 100 to 300 in 200 ms, the picture is at 150 after 50 ms. The clamp
    // keeps a late tick from overshooting.
    const float k =
        std::min(1.0f, static_cast<float>(slideElapsed_) / static_cast<float>(slideMs_));
    box.pos.x = slideFromX_ + (slideToX_ - slideFromX_) * k;
    if (slideElapsed_ >= slideMs_) {
      sliding_ = false;
      Hide();
      status = BallStatus::Pause;
    }
  }
}

void Ball::UpdateDraw() {
  if (!isUpdateBall) return;
  // During a slide _Pos is already the target, and copying it would make the picture jump there.
  if (!sliding_) box.pos = _Pos;
  isUpdateBall = false;
}

void Ball::SetPos(Vector2 p) {
  _Pos = p;
  isUpdateBall = true;
}

// The logic position jumps at once in both cases. A slide moves only the picture, and status
// becomes Pause when it ends; otherwise it is Pause immediately.
void Ball::SetPos(Vector2 _pos, bool isAni, bool onlyX, float t) {
  _v = 0.0f;
  _TickRadius = 0;
  _Pos = endPos = _pos;
  isUpdateBall = true;
  if (isAni && onlyX) {
    box.pos.y = _pos.y;
    sliding_ = true;
    slideElapsed_ = 0;
    // At least 1 ms, since RunTweens divides by it.
    slideMs_ = std::max(1, static_cast<int>(std::lround(t * 1000.0f)));
    slideFromX_ = box.pos.x;
    slideToX_ = _pos.x;
  } else {
    box.pos = _pos;  // (an animated move ends at the same place)
    status = BallStatus::Pause;
  }
}

void Ball::RandomDir(engine::RandomStream& random) {
  // With r up to 0.5 either way, y lies between -0.87 and -1, so the ball goes upwards within 30
  // degrees of the vertical.
  const float r = random.Range(-0.5f, 0.5f);
  _dir = NormalizeOrZero(Vector2{r, -std::sqrt(1.0f - r * r)});
}

void Ball::CallBack(bool isDown, int i) {
  const int old = pushTime;
  _v = 0.0f;
  _TickRadius = 0;
  if (isDown) {
    status = BallStatus::Pause;
  } else {
    status = BallStatus::Off;
    _AtkNum(1);
  }
  // Flying balls drop one after another, 5 ms apart by i: ball 10 waits 50 ms for RunTweens to
  // send it down. A ball still waiting for its launch drops at once, and its wait is cancelled.
  if (old <= 0) {
    downPending_ = true;
    downDelayMs_ = i * 5;
  } else {
    DownV_OFF();
    pushTime = 0;
  }
}

// Status Off does not stop Update, so the ball falls straight down at speed 1, whatever the host's
// ball speed.
void Ball::DownV_OFF() {
  _v = 1.0f;
  UpdateTickRadius();
  status = BallStatus::Off;
  _AtkNum(1);
  _dir = {0, 1};
}

void Ball::StopAtk(bool isDown) {
  if (isDown) {
    status = BallStatus::Pause;
  } else {
    status = BallStatus::Off;
    _AtkNum(1);
  }
}

void Ball::SetOff() {
  status = BallStatus::Off;
  _AtkNum(1);
}

void Ball::CatchReset() {
  status = BallStatus::Off;
  _AtkNum(1);
  Vector2 home = world != nullptr ? world->LaunchPoint() : _Pos;
  SetPos(home, false, false, 0.0f);
}

void Ball::AddTaoTaoBuff() {
  _TaoTaoBuff += 3;
  ResetBuff();
}

// True means no charge is left after this call. Three charges answer false, false, true, and every
// later call is true until more are added.
bool Ball::SubBuff() {
  if (_TaoTaoBuff <= 0) return true;
  --_TaoTaoBuff;
  if (_TaoTaoBuff == 0) {
    _Taotaobuff.shown = false;
    return true;
  }
  return false;
}

void Ball::ResetBuff() {
  if (_TaoTaoBuff > 0) {
    _Taotaobuff.shown = true;
    _Taotaobuff.size = static_cast<float>(2 * _radius + 12);
  }
}

const Ball::Neighbourhood& Ball::ReadNear() const {
  near_.link = _HashBlock;
  near_.world = world;
  near_.version = 0;
  near_.wallNear = false;
  near_.shapes.clear();
  near_.tiles.fill(nullptr);
  near_.walls.fill(nullptr);
  if (_HashBlock == nullptr) return near_;
  near_.version = _HashBlock->contentVersion;
  for (int i = 0; i < LinkDir::MAX; ++i) {
    const auto k = static_cast<std::size_t>(i);
    near_.tiles[k] = (*_HashBlock)[i];
    if (near_.tiles[k] != nullptr) {
      if (near_.tiles[k]->_Content != nullptr) near_.shapes.push_back(near_.tiles[k]->_Content);
      continue;
    }
    // Off the grid in a side direction stands the wall of that side; the corners have none.
    constexpr short kNone = -1;
    constexpr std::array<short, LinkDir::MAX> kWallOf = {
        kNone, GameLayout::UpWall,   kNone, GameLayout::LeftWall, kNone, GameLayout::RightWall,
        kNone, GameLayout::DownWall, kNone};
    const short wall = kWallOf[k];
    if (wall == kNone) continue;
    near_.wallNear = true;
    if (wallsHost_ != world) {
      wallsHost_ = world;
      for (short w = 0; w < 4; ++w) {
        hostWalls_[static_cast<std::size_t>(w)] = world != nullptr ? world->GetWall(w) : nullptr;
      }
    }
    near_.walls[k] = hostWalls_[static_cast<std::size_t>(wall)];
    if (near_.walls[k] != nullptr) near_.shapes.push_back(near_.walls[k]);
  }
  return near_;
}

bool Ball::Haveblocks() const {
  if (_HashBlock == nullptr) return false;
  const Neighbourhood& near = Near();
  if (near.wallNear) return true;
  for (const BlockBase* block : near.shapes) {
    // Released blocks stay in the cached shapes, so they are passed over here at each query.
    if (!block->_Release()) return true;
  }
  return false;
}

void Ball::ForgetTile() {
  _HashBlock = nullptr;
  near_ = Neighbourhood{};
  wallsHost_ = nullptr;
  _TileX = _TileY = -1;
  // A low end above the high end makes an empty span that holds no position.
  tileLoX_ = tileLoY_ = 1.0f;
  tileHiX_ = tileHiY_ = 0.0f;
}

namespace {

// The tile of v on one axis: the known tile when v is within its span, else the neighbour whose
// span holds it (a ball moves less than a tile per step; tiles count down as v grows), else the
// full look-up. The span of the answer is left in lo and hi.
template <class Lookup, class SpanOf>
int TileOnAxis(float v, int known, float& lo, float& hi, Lookup lookup, SpanOf spanOf) {
  if (known >= 0) {
    if (v >= lo && v <= hi) return known;
    // From tile 4, a v above hi tries tile 3 and one below lo tries tile 5. After a longer jump
    // the neighbour's span fails and the full look-up runs.
    const int next = v > hi ? known - 1 : v < lo ? known + 1 : -1;  // -1 also for NaN
    float nextLo = 0.0f, nextHi = 0.0f;
    if (next >= 0) spanOf(next, nextLo, nextHi);
    if (next >= 0 && v >= nextLo && v <= nextHi) {
      lo = nextLo;
      hi = nextHi;
      return next;
    }
  }
  const int k = lookup(v);
  spanOf(k, lo, hi);
  return k;
}

}  // namespace

void Ball::LookUpTile() {
  const int tx = TileOnAxis(
      _Pos.x, _TileX, tileLoX_, tileHiX_,
      [](float x) {
        return Utils::TileX({x, 0.0f});
      },
      Utils::ColumnSpan);
  const int ty = TileOnAxis(
      _Pos.y, _TileY, tileLoY_, tileHiY_,
      [](float y) {
        return Utils::TileY({0.0f, y});
      },
      Utils::RowSpan);
  if (tx == _TileX && ty == _TileY) return;
  _TileX = tx;
  _TileY = ty;
  BlockLink* link = world != nullptr ? world->GetLink(tx, ty) : nullptr;
  if (link == nullptr) {
    engine::Log::Error("SetUpBlock:" + std::to_string(tx) + ";" + std::to_string(ty));
    CatchReset();
    return;
  }
  _HashBlock = link;
}

// Pays the wait from the tick and returns what is left: a wait of 10 and a tick of 16 give 6, and
// a wait of 20 gives 0.
int Ball::PushTime(int tick) {
  if (pushTime <= 0) return tick;
  const int old = pushTime;
  pushTime -= tick;
  return tick - old > 0 ? tick - old : 0;
}

void Ball::Hide() {
  box.visible = false;
}
