// A pool that grows to many objects at once (a saved game with thousands of balls) grows in
// linear time: adding an object does not copy the pool.
#include <gtest/gtest.h>

#include <memory>

#include "board/pools.h"
#include "tests/support/alloc_counter.h"

namespace {

class Token final : public IPool {
 public:
  PoolType _PoolType() const override { return PoolType::HitTxt; }
  void Reset() override {}
  void Dispose() override {}
  bool _Reseted() const override { return waiting_; }
  void _Reseted(bool value) override { waiting_ = value; }

 private:
  bool waiting_ = false;
};

TEST(PoolGrowth, TakingManyNewObjectsAllocatesAboutOncePerObject) {
  PoolsMgr own;
  PoolsMgr::SetFactory(PoolType::HitTxt, [] { return std::unique_ptr<IPool>(new Token()); });
  constexpr int kObjects = 20000;
  testsupport::AllocationScope scope;
  for (int i = 0; i < kObjects; ++i) ASSERT_NE(own.GetValue(PoolType::HitTxt), nullptr);
  // One allocation per object, and a few for the pool's own lists as they double.
  EXPECT_LT(scope.Count(), static_cast<std::size_t>(kObjects) + 64);
  PoolsMgr::SetFactory(PoolType::HitTxt, nullptr);
}

}  // namespace
