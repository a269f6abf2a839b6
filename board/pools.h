#pragma once
// Object pools: balls, blocks and effects are taken from a pool by kind and given back, and
// never freed during play. Each pool owns every object it has constructed.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "board/block_type.h"

namespace pool_codes {
constexpr std::int8_t Code(BlockType t) {
  return static_cast<std::int8_t>(t);
}
}  // namespace pool_codes

// The pooled kinds. The block kinds take their values from the block codes, so a code read
// from a level is used directly as a pool kind.
enum class PoolType : std::int8_t {
  BuffBlock = pool_codes::Code(BlockType::BuffBlock),
  HPBlock = pool_codes::Code(BlockType::HPBlock),
  WallBlock = pool_codes::Code(BlockType::WallBlock),
  BlankBlock = pool_codes::Code(BlockType::BlankBlock),
  ZfxBlock = pool_codes::Code(BlockType::ZfxBlock),
  ZfxBlockDouble = pool_codes::Code(BlockType::ZfxBlockDouble),
  LeftDownTrigngle = pool_codes::Code(BlockType::LeftDownTrigngle),
  RightDownTrigngle = pool_codes::Code(BlockType::RightDownTrigngle),
  RightUpTrigngle = pool_codes::Code(BlockType::RightUpTrigngle),
  LeftUpTrigngle = pool_codes::Code(BlockType::LeftUpTrigngle),
  BombOnePai = pool_codes::Code(BlockType::BombOnePai),
  BombOneRow = pool_codes::Code(BlockType::BombOneRow),
  BombShiZi = pool_codes::Code(BlockType::BombShiZi),
  Bomb3x3 = pool_codes::Code(BlockType::Bomb3x3),
  AtkOnePai = pool_codes::Code(BlockType::AtkOnePai),
  AtkOneRow = pool_codes::Code(BlockType::AtkOneRow),
  AtkShiZi = pool_codes::Code(BlockType::AtkShiZi),
  AddBlock = pool_codes::Code(BlockType::AddBlock),
  RandomDirBlock = pool_codes::Code(BlockType::RandomDirBlock),
  ShowAddBlock = pool_codes::Code(BlockType::ShowAddBlock),
  FixedBlock = pool_codes::Code(BlockType::FixedBlock),
  ZfxEffect = 27,
  SjxEffect = 28,
  StarEffect = 29,
  Ball = 30,
  HitTxt = 31,
  BlockData = 32,
  FireEffect = 33,
  BomEffect = 34,
  AddBallEffect = 35,
  Firework = 36,
  BomBoxEffect = 37,
  SmallStarEffect = 38,
  Lipao = 39,
  Effect_firefly = 40,
  BlockEffect = 41,
  Max = 42,
};

// Name of a kind as written in the code ("Ball", "ZfxBlock", ...); "?" for other values.
std::string_view PoolTypeName(PoolType type);

// The contract of a pooled object.
class IPool {
 public:
  virtual ~IPool() = default;
  virtual PoolType _PoolType() const = 0;
  // Makes the object inert and invisible.
  virtual void Reset() = 0;
  // Releases its resources for good.
  virtual void Dispose() = 0;
  // True while the object waits in its pool.
  virtual bool _Reseted() const = 0;
  virtual void _Reseted(bool value) = 0;
};

// Constructs one object of a kind in its default state.
using PoolFactory = std::unique_ptr<IPool> (*)();

class PoolBase {
 public:
  explicit PoolBase(PoolType type_) : type(type_) {}
  virtual ~PoolBase() = default;

  // A waiting object (oldest first) or a new one, with _Reseted false; null when the kind
  // has no class.
  virtual IPool* Get() = 0;
  // Resets the object and queues it; a second return is reset again but not queued twice; a
  // pool holding maxCount waiting objects disposes of it instead.
  virtual void Reset(IPool* pools);

  int CreateCount() const { return static_cast<int>(created_.size()); }
  int Waiting() const { return static_cast<int>(count_); }
  // Takes `item` out of the queue if it waits there (an object revived without Get).
  bool Withdraw(IPool* item);

  int maxCount = 999;
  PoolType type = PoolType::Max;

 protected:
  IPool* Dequeue();
  // Keeps a newly constructed object; the queue grows with it, so queuing never allocates.
  IPool* Adopt(std::unique_ptr<IPool> item);

 private:
  std::vector<std::unique_ptr<IPool>> created_;
  std::vector<IPool*> ring_;  // waiting objects, a ring at least as large as created_
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

class PoolsGeneral : public PoolBase {
 public:
  PoolsGeneral(PoolType type_, PoolFactory t_) : PoolBase(type_), t(t_) {}
  IPool* Get() override;

  PoolFactory t;
};

// One set of pools. Every board world owns one, so that what one board takes and gives back
// never mixes with another's; the classes of the kinds are shared by every set.
class PoolsMgr {
 public:
  PoolsMgr() = default;
  PoolsMgr(const PoolsMgr&) = delete;
  PoolsMgr& operator=(const PoolsMgr&) = delete;

  // An object of `type` from its pool (made on first request); null for a kind with no class.
  IPool* GetValue(PoolType type);
  template <class T>
  T* GetValue(PoolType type) {
    return static_cast<T*>(GetValue(type));
  }
  // Returns to the pool of the object's kind (null is ignored); without such a pool: warning
  // "pools not have type list <kind>" and the object is dropped.
  void ResetValue(IPool* pools);
  // The pool of a kind, or null when none has been made yet.
  PoolBase* Find(PoolType type);

  // Gives a kind its class; the board's own kinds are known already, others (special blocks,
  // effects) register here before their first use.
  static void SetFactory(PoolType type, PoolFactory factory);
  // Drops every pool and the objects they made (tests, and the end of the program).
  void Clear();
  // Calls `visit` with every pool made so far, in the order of their kinds.
  template <class Visit>
  void ForEachPool(Visit visit) const {
    for (const auto& pool : dic) {
      if (pool) visit(static_cast<const PoolBase&>(*pool));
    }
  }

 private:
  static constexpr int kFirst = -3;
  static constexpr int kCount = 46;
  static std::size_t Slot(PoolType type) { return static_cast<std::size_t>(int(type) - kFirst); }
  // The class of each kind, shared by every set.
  static std::array<PoolFactory, kCount>& Factories();

  std::array<std::unique_ptr<PoolBase>, kCount> dic;
};
