// Pools hand out recycled objects first in, first out, and keep each object once.
#include "board/pools.h"

#include <gtest/gtest.h>

#include "board/ball.h"
#include "board/zfx_block.h"
#include "tests/support/test_util.h"

namespace {

// Every test starts with no pools (no game screen holds pooled objects here).
class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override { PoolsMgr::Inst().Clear(); }
  void TearDown() override { PoolsMgr::Inst().Clear(); }
};

}  // namespace

TEST_F(PoolsTest, ReusesTheFirstReturnedObject) {
  IPool* a = PoolsMgr::Get(PoolType::ZfxBlock);
  IPool* b = PoolsMgr::Get(PoolType::ZfxBlock);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  PoolBase* pool = PoolsMgr::Inst().Find(PoolType::ZfxBlock);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->CreateCount(), 2);
  EXPECT_NE(dynamic_cast<ZfxBlock*>(a), nullptr);

  PoolsMgr::Reset(b);
  PoolsMgr::Reset(a);
  EXPECT_TRUE(a->_Reseted());
  IPool* again = PoolsMgr::Get(PoolType::ZfxBlock);
  EXPECT_EQ(again, b);
  EXPECT_FALSE(again->_Reseted());
  EXPECT_EQ(pool->CreateCount(), 2);
}

TEST_F(PoolsTest, ReturningTwiceQueuesOnce) {
  IPool* a = PoolsMgr::Get(PoolType::Ball);
  PoolsMgr::Reset(a);
  PoolsMgr::Reset(a);
  PoolBase* pool = PoolsMgr::Inst().Find(PoolType::Ball);
  EXPECT_EQ(pool->Waiting(), 1);
  EXPECT_EQ(PoolsMgr::Get(PoolType::Ball), a);
  EXPECT_NE(PoolsMgr::Get(PoolType::Ball), a);  // nothing left waiting: a new one
  EXPECT_EQ(pool->CreateCount(), 2);
}

TEST_F(PoolsTest, ReturnWithoutAPoolIsRefusedWithAWarning) {
  testsupport::LogCapture log;
  Ball stray;
  PoolsMgr::Reset(&stray);
  PoolsMgr::Reset(nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines[0].text, "pools not have type list Ball");
  EXPECT_FALSE(stray._Reseted());
  EXPECT_EQ(PoolsMgr::Inst().Find(PoolType::Ball), nullptr);
}

TEST_F(PoolsTest, KindsWithoutAClassGiveNothing) {
  testsupport::LogCapture log;
  EXPECT_EQ(PoolsMgr::Get(PoolType::BlankBlock), nullptr);
  EXPECT_EQ(PoolsMgr::Get(static_cast<PoolType>(100)), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(PoolsTest, AFullPoolDisposesInsteadOfKeeping) {
  PoolsMgr::Get(PoolType::Ball);  // makes the pool
  PoolBase* pool = PoolsMgr::Inst().Find(PoolType::Ball);
  pool->maxCount = 1;
  Ball* a = PoolsMgr::Get<Ball>(PoolType::Ball);
  Ball* b = PoolsMgr::Get<Ball>(PoolType::Ball);
  a->box.component = "ball";
  b->box.component = "ball";
  PoolsMgr::Reset(a);
  PoolsMgr::Reset(b);
  EXPECT_EQ(pool->Waiting(), 1);
  EXPECT_TRUE(b->box.component.empty());  // disposed of
  EXPECT_FALSE(b->_Reseted());
}

TEST_F(PoolsTest, WithdrawTakesAWaitingObjectBackOut) {
  IPool* a = PoolsMgr::Get(PoolType::ZfxBlock);
  IPool* b = PoolsMgr::Get(PoolType::ZfxBlock);
  IPool* c = PoolsMgr::Get(PoolType::ZfxBlock);
  for (IPool* p : {a, b, c}) PoolsMgr::Reset(p);
  PoolBase* pool = PoolsMgr::Inst().Find(PoolType::ZfxBlock);
  EXPECT_TRUE(pool->Withdraw(b));
  EXPECT_FALSE(pool->Withdraw(b));
  EXPECT_FALSE(b->_Reseted());
  EXPECT_EQ(PoolsMgr::Get(PoolType::ZfxBlock), a);
  EXPECT_EQ(PoolsMgr::Get(PoolType::ZfxBlock), c);
}
