/*
 * Recycles objects by kind: a request takes the longest-waiting object or constructs one, and a
 * return resets it and queues it again. PoolsMgr maps the kind to a slot and makes the pool on
 * first request, while PoolBase owns what it constructed in created_ and keeps the waiting objects
 * as raw pointers in a ring. The _Reseted flag tells whether an object is in that ring, so Get and
 * Withdraw both clear it. Callers hold borrowed pointers, which die with the PoolsMgr or at its
 * Clear.
 */
#include "board/pools.h"

#include <algorithm>
#include <string>

#include "board/ball.h"
#include "board/bomb_block.h"
#include "board/buff_block.h"
#include "board/hp_block.h"
#include "board/triangle_block.h"
#include "board/wall_block.h"
#include "board/zfx_block.h"
#include "engine/log.h"

std::string_view PoolTypeName(PoolType type) {
  switch (type) {
    case PoolType::BuffBlock:
      return "BuffBlock";
    case PoolType::HPBlock:
      return "HPBlock";
    case PoolType::WallBlock:
      return "WallBlock";
    case PoolType::BlankBlock:
      return "BlankBlock";
    case PoolType::ZfxBlock:
      return "ZfxBlock";
    case PoolType::ZfxBlockDouble:
      return "ZfxBlockDouble";
    case PoolType::LeftDownTrigngle:
      return "LeftDownTrigngle";
    case PoolType::RightDownTrigngle:
      return "RightDownTrigngle";
    case PoolType::RightUpTrigngle:
      return "RightUpTrigngle";
    case PoolType::LeftUpTrigngle:
      return "LeftUpTrigngle";
    case PoolType::BombOnePai:
      return "BombOnePai";
    case PoolType::BombOneRow:
      return "BombOneRow";
    case PoolType::BombShiZi:
      return "BombShiZi";
    case PoolType::Bomb3x3:
      return "Bomb3x3";
    case PoolType::AtkOnePai:
      return "AtkOnePai";
    case PoolType::AtkOneRow:
      return "AtkOneRow";
    case PoolType::AtkShiZi:
      return "AtkShiZi";
    case PoolType::AddBlock:
      return "AddBlock";
    case PoolType::RandomDirBlock:
      return "RandomDirBlock";
    case PoolType::ShowAddBlock:
      return "ShowAddBlock";
    case PoolType::FixedBlock:
      return "FixedBlock";
    case PoolType::ZfxEffect:
      return "ZfxEffect";
    case PoolType::SjxEffect:
      return "SjxEffect";
    case PoolType::StarEffect:
      return "StarEffect";
    case PoolType::Ball:
      return "Ball";
    case PoolType::HitTxt:
      return "HitTxt";
    case PoolType::BlockData:
      return "BlockData";
    case PoolType::FireEffect:
      return "FireEffect";
    case PoolType::BomEffect:
      return "BomEffect";
    case PoolType::AddBallEffect:
      return "AddBallEffect";
    case PoolType::Firework:
      return "Firework";
    case PoolType::BomBoxEffect:
      return "BomBoxEffect";
    case PoolType::SmallStarEffect:
      return "SmallStarEffect";
    case PoolType::Lipao:
      return "Lipao";
    case PoolType::Effect_firefly:
      return "Effect_firefly";
    case PoolType::BlockEffect:
      return "BlockEffect";
    case PoolType::Max:
      return "Max";
  }
  return "?";
}

namespace {

// Each instantiation is a plain function, so its address fits the PoolFactory pointer type.
template <class T>
std::unique_ptr<IPool> Make() {
  return std::make_unique<T>();
}

// The classes of the kinds this module defines.
PoolFactory BuiltInFactory(PoolType type) {
  switch (type) {
    case PoolType::BuffBlock:
      return &Make<BuffBlock>;
    case PoolType::HPBlock:
      return &Make<HPBlock>;
    case PoolType::WallBlock:
      return &Make<WallBlock>;
    case PoolType::ZfxBlock:
      return &Make<ZfxBlock>;
    case PoolType::ZfxBlockDouble:
      return &Make<ZfxBlockDouble>;
    case PoolType::FixedBlock:
      return &Make<FixedBlock>;
    case PoolType::LeftDownTrigngle:
      return &Make<LeftDownTrigngle>;
    case PoolType::RightDownTrigngle:
      return &Make<RightDownTrigngle>;
    case PoolType::RightUpTrigngle:
      return &Make<RightUpTrigngle>;
    case PoolType::LeftUpTrigngle:
      return &Make<LeftUpTrigngle>;
    case PoolType::BombOnePai:
      return &Make<BombOnePai>;
    case PoolType::BombOneRow:
      return &Make<BombOneRow>;
    case PoolType::BombShiZi:
      return &Make<BombShiZi>;
    case PoolType::Bomb3x3:
      return &Make<Bomb3x3>;
    case PoolType::AtkOnePai:
      return &Make<AtkOnePai>;
    case PoolType::AtkOneRow:
      return &Make<AtkOneRow>;
    case PoolType::AtkShiZi:
      return &Make<AtkShiZi>;
    case PoolType::AddBlock:
      return &Make<AddBlock>;
    case PoolType::ShowAddBlock:
      return &Make<ShowAddBlock>;
    case PoolType::RandomDirBlock:
      return &Make<RandomDirBlock>;
    case PoolType::Ball:
      return &Make<Ball>;
    // Kinds without a case, such as BlankBlock and the effects, have no class until SetFactory
    // supplies one.
    default:
      return nullptr;
  }
}

}  // namespace

void PoolBase::Reset(IPool* pools) {
  pools->Reset();
  // Tested before the capacity check, so an object already waiting in a full pool is not disposed
  // of.
  if (pools->_Reseted()) return;  // already waiting
  if (count_ >= static_cast<std::size_t>(maxCount)) {
    // Only the object's resources are released here; created_ still owns the object itself until
    // the pool is destroyed.
    pools->Dispose();
    return;
  }
  pools->_Reseted(true);
  // The free slot lies count_ places after the head, wrapping round: with 16 slots, head_ 14 and
  // count_ 3 it is slot 1. No waiting object is overwritten, since the ring has room for
  // everything this pool constructed; queuing objects from elsewhere would break that.
  ring_[(head_ + count_) % ring_.size()] = pools;
  ++count_;
}

// Leaves _Reseted set on the object; Get clears it before handing the object out.
IPool* PoolBase::Dequeue() {
  if (count_ == 0) return nullptr;
  IPool* item = ring_[head_];
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return item;
}

bool PoolBase::Withdraw(IPool* item) {
  for (std::size_t i = 0; i < count_; ++i) {
    std::size_t at = (head_ + i) % ring_.size();
    if (ring_[at] != item) continue;
    // Close the gap, keeping the order of the others.
    for (std::size_t j = i; j + 1 < count_; ++j) {
      // Later entries move one place towards the head, so A, B, C without B becomes A, C. The
      // stale pointer left at the end falls outside count_ and is not read.
      ring_[(head_ + j) % ring_.size()] = ring_[(head_ + j + 1) % ring_.size()];
    }
    --count_;
    item->_Reseted(false);
    return true;
  }
  return false;
}

IPool* PoolBase::Adopt(std::unique_ptr<IPool> item) {
  // The ring holds every object the pool owns once they are all back. It grows by doubling,
  // so that making n objects costs O(n), unrolled so that the waiting ones stay in order.
  if (ring_.size() < created_.size() + 1) {
    std::vector<IPool*> waiting;
    // The first object gives a ring of at least 16 slots; if it has exactly 16, the 17th object
    // makes it grow to at least 34.
    waiting.reserve(std::max<std::size_t>(16, 2 * (created_.size() + 1)));
    for (std::size_t i = 0; i < count_; ++i) waiting.push_back(ring_[(head_ + i) % ring_.size()]);
    // Positions wrap at ring_.size(), so reserved capacity counts only once it consists of real
    // elements.
    waiting.resize(waiting.capacity(), nullptr);
    ring_ = std::move(waiting);
    // The waiting objects were copied oldest first from index 0, so the head has to restart there.
    head_ = 0;
  }
  created_.push_back(std::move(item));
  return created_.back().get();
}

IPool* PoolsGeneral::Get() {
  IPool* item = Dequeue();
  if (item == nullptr) {
    if (t == nullptr) return nullptr;
    item = Adopt(t());
  }
  // Without this, the next return of a recycled object would look like a second return and the
  // object would not be queued.
  item->_Reseted(false);
  return item;
}

std::array<PoolFactory, PoolsMgr::kCount>& PoolsMgr::Factories() {
  // Built on first call with every entry null, so SetFactory can be used even while other static
  // objects are being initialised.
  static std::array<PoolFactory, kCount> factories{};
  return factories;
}

PoolBase* PoolsMgr::Find(PoolType type) {
  int value = static_cast<int>(type);
  // Slots cover kinds -3 to 42, shifted by 3: Ball, kind 30, sits in slot 33. The check must
  // precede Slot, which does no checking itself.
  if (value < kFirst || value >= kFirst + kCount) return nullptr;
  return dic[Slot(type)].get();
}

IPool* PoolsMgr::GetValue(PoolType type) {
  int value = static_cast<int>(type);
  if (value < kFirst || value >= kFirst + kCount) return nullptr;
  std::unique_ptr<PoolBase>& pool = dic[Slot(type)];
  if (!pool) {
    // A registered factory wins over the built-in one. The pool keeps the one it was made with, so
    // a later SetFactory has no effect on it.
    PoolFactory factory = Factories()[Slot(type)];
    if (factory == nullptr) factory = BuiltInFactory(type);
    if (factory == nullptr) {
      engine::Log::Error(std::string("pools: no class for ") + std::string(PoolTypeName(type)));
      return nullptr;
    }
    pool = std::make_unique<PoolsGeneral>(type, factory);
  }
  return pool->Get();
}

void PoolsMgr::ResetValue(IPool* pools) {
  if (pools == nullptr) return;
  // The object names its own pool, so _PoolType must report the kind it was requested under.
  PoolBase* pool = Find(pools->_PoolType());
  if (pool == nullptr) {
    engine::Log::Warning(std::string("pools not have type list ") +
                         std::string(PoolTypeName(pools->_PoolType())));
    return;
  }
  pool->Reset(pools);
}

void PoolsMgr::SetFactory(PoolType type, PoolFactory factory) {
  int value = static_cast<int>(type);
  if (value < kFirst || value >= kFirst + kCount) return;
  Factories()[Slot(type)] = factory;
}

void PoolsMgr::Clear() {
  // Objects still in use are destroyed too. Registered factories stay, so the next GetValue simply
  // starts a new pool.
  for (auto& pool : dic) pool.reset();
}
