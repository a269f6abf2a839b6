// Pools hand out recycled objects first in, first out, and keep each object once.
#include "board/pools.h"

#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/zfx_block.h"
#include "tests/support/test_util.h"

namespace {

// Every test starts with a set of pools of its own, with no pool made yet.
class PoolsTest : public ::testing::Test {
 protected:
  PoolsMgr pools;
};

}  // namespace

TEST_F(PoolsTest, ReusesTheFirstReturnedObject) {
  IPool* a = pools.GetValue(PoolType::ZfxBlock);
  IPool* b = pools.GetValue(PoolType::ZfxBlock);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  PoolBase* pool = pools.Find(PoolType::ZfxBlock);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->CreateCount(), 2);
  EXPECT_NE(dynamic_cast<ZfxBlock*>(a), nullptr);

  // Returned in the opposite order to the one they were taken in, so the next GetValue tells the
  // queue from a stack: first in, first out gives b, last in would give a.
  pools.ResetValue(b);
  pools.ResetValue(a);
  EXPECT_TRUE(a->_Reseted());
  IPool* again = pools.GetValue(PoolType::ZfxBlock);
  EXPECT_EQ(again, b);
  EXPECT_FALSE(again->_Reseted());
  EXPECT_EQ(pool->CreateCount(), 2);
}

TEST_F(PoolsTest, ReturningTwiceQueuesOnce) {
  IPool* a = pools.GetValue(PoolType::Ball);
  pools.ResetValue(a);
  // If this second return were queued too, the two GetValue calls below would hand the same ball
  // to two owners.
  pools.ResetValue(a);
  PoolBase* pool = pools.Find(PoolType::Ball);
  EXPECT_EQ(pool->Waiting(), 1);
  EXPECT_EQ(pools.GetValue(PoolType::Ball), a);
  EXPECT_NE(pools.GetValue(PoolType::Ball), a);  // nothing left waiting: a new one
  EXPECT_EQ(pool->CreateCount(), 2);
}

TEST_F(PoolsTest, ReturnWithoutAPoolIsRefusedWithAWarning) {
  testsupport::LogCapture log;
  Ball stray;
  // No ball was taken from these pools, so there is no Ball pool, and a return doesn't make one.
  // The stray keeps its flag unset. The null return below is ignored silently, which is why two
  // calls leave one log line.
  pools.ResetValue(&stray);
  pools.ResetValue(nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines[0].text, "pools not have type list Ball");
  EXPECT_FALSE(stray._Reseted());
  EXPECT_EQ(pools.Find(PoolType::Ball), nullptr);
}

TEST_F(PoolsTest, KindsWithoutAClassGiveNothing) {
  testsupport::LogCapture log;
  EXPECT_EQ(pools.GetValue(PoolType::BlankBlock), nullptr);
  EXPECT_EQ(pools.GetValue(static_cast<PoolType>(100)), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(PoolsTest, AFullPoolDisposesInsteadOfKeeping) {
  // Find gives null until the first GetValue of a kind, and maxCount can be set only on an
  // existing pool. This ball is never returned, so it takes no waiting place.
  pools.GetValue(PoolType::Ball);  // makes the pool
  PoolBase* pool = pools.Find(PoolType::Ball);
  pool->maxCount = 1;
  Ball* a = pools.GetValue<Ball>(PoolType::Ball);
  Ball* b = pools.GetValue<Ball>(PoolType::Ball);
  a->box.component = "ball";
  b->box.component = "ball";
  pools.ResetValue(a);
  // The only place is taken by a, so b is disposed of: its box is emptied and it isn't marked as
  // returned.
  pools.ResetValue(b);
  EXPECT_EQ(pool->Waiting(), 1);
  EXPECT_TRUE(b->box.component.empty());  // disposed of
  EXPECT_FALSE(b->_Reseted());
}

TEST_F(PoolsTest, WithdrawTakesAWaitingObjectBackOut) {
  IPool* a = pools.GetValue(PoolType::ZfxBlock);
  IPool* b = pools.GetValue(PoolType::ZfxBlock);
  IPool* c = pools.GetValue(PoolType::ZfxBlock);
  for (IPool* p : {a, b, c}) pools.ResetValue(p);
  PoolBase* pool = pools.Find(PoolType::ZfxBlock);
  // b is taken from the middle of the queue a, b, c. That clears its returned flag, makes a second
  // Withdraw fail and leaves a and c in their order.
  EXPECT_TRUE(pool->Withdraw(b));
  EXPECT_FALSE(pool->Withdraw(b));
  EXPECT_FALSE(b->_Reseted());
  EXPECT_EQ(pools.GetValue(PoolType::ZfxBlock), a);
  EXPECT_EQ(pools.GetValue(PoolType::ZfxBlock), c);
}
