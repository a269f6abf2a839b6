// The level model: rows of pooled records, the count behind the star thresholds, and the
// endless row generator.
#include "board/model_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random.h"
#include "tests/support/alloc_counter.h"

namespace {

// The pools a board world would give its model; the model draws from the process's stream,
// which the tests seed.
PoolsMgr& TestPools() {
  // One set of pools lives for the whole process, so records returned by one test are still
  // waiting in the next. Tests therefore compare pool counts with a baseline taken on the spot,
  // not with fixed numbers.
  static PoolsMgr pools;
  return pools;
}
struct Model : ModelMgr {
  Model() {
    pools = &TestPools();
    random = &engine::Random::Process();
  }
};

// Code 21 is left out on purpose: a special of that code is an AddBlock like the one the row
// places itself, so Summarise can only count it in addBlocks.
bool IsSpecial(BlockType t) {
  const int c = static_cast<int>(t);
  return (c >= 7 && c <= 10) || (c >= 18 && c <= 20);
}

struct RowSummary {
  int ordinary = 0;  // 1, 3, 4, 5, 6
  int doubles = 0;
  int addBlocks = 0;  // AddBlock placed by the row itself (a special 21 counts here too)
  int special = 0;
  int total = 0;
};

// Looks the row up by h and sorts its records into the counters, checking on the way that each
// lies in one of the nine columns 81 to 89 and carries num. A missing row fails the test and gives
// an all-zero summary, because a function returning a value can't use ASSERT.
RowSummary Summarise(ModelMgr& model, int h, int num) {
  RowSummary s;
  ModelMgr::Row* row = nullptr;
  EXPECT_TRUE(model.TryGetValue(h, row));
  if (!row) return s;
  std::vector<int> columns;
  for (const BlockData* r : *row) {
    EXPECT_GE(r->_Index, 81);
    EXPECT_LE(r->_Index, 89);
    EXPECT_EQ(r->_Num, num);
    columns.push_back(r->_Index);
    const int c = static_cast<int>(r->_Type);
    if (std::find(ModelMgr::box.begin(), ModelMgr::box.end(), c) != ModelMgr::box.end())
      ++s.ordinary;
    if (r->_Type == BlockType::ZfxBlockDouble) ++s.doubles;
    if (r->_Type == BlockType::AddBlock) ++s.addBlocks;
    if (IsSpecial(r->_Type)) ++s.special;
    ++s.total;
  }
  // adjacent_find compares neighbours only, so equal columns must be brought together first.
  std::sort(columns.begin(), columns.end());
  EXPECT_EQ(std::adjacent_find(columns.begin(), columns.end()), columns.end())
      << "two blocks in one column";
  return s;
}

class Endless : public ::testing::Test {
 protected:
  void SetUp() override { model.ForceEndless(1); }
  Model model;
};

TEST_F(Endless, RowCountsStayWithinTheTable) {
  // Heights come in pairs from the two ends of a band, so a limit shifted by one row shows up: 29
  // still allows 2 blocks, 30 needs at least 3.
  struct {
    int h;
    int min, max;  // ordinary + double blocks
  } table[] = {{9, 2, 4},   {29, 2, 4},  {30, 3, 4},  {59, 3, 4},  {60, 3, 5},
               {89, 3, 5},  {90, 4, 5},  {119, 4, 5}, {120, 4, 6}, {149, 4, 6},
               {150, 5, 6}, {179, 5, 6}, {180, 6, 6}, {500, 6, 6}};
  for (auto t : table) {
    // Both start outside any possible count. The checks after the loop ask for equality, so over
    // the 200 seeds the smallest and the largest count must each really occur.
    int seenMin = 99, seenMax = -1;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random::Seed(seed);
      model.Clear();
      model.InitData(t.h);
      // The number on the blocks is the height less 8: row 9 carries 1, row 30 carries 22.
      const RowSummary s = Summarise(model, t.h, t.h - 8);
      const int blocks = s.ordinary + s.doubles;
      seenMin = std::min(seenMin, blocks);
      seenMax = std::max(seenMax, blocks);
      // Not exactly one, since from number 28 on a special may be a second AddBlock.
      EXPECT_GE(s.addBlocks, 1) << t.h;
      EXPECT_EQ(model.addBox, t.h);
    }
    EXPECT_EQ(seenMin, t.min) << "h = " << t.h;
    EXPECT_EQ(seenMax, t.max) << "h = " << t.h;
  }
}

TEST_F(Endless, SpecialBlocksFromNumber28AndDoublesEveryFifthRow) {
  int specialsAt36 = 0;
  constexpr int kSeeds = 400;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    engine::Random::Seed(seed);
    model.Clear();
    model.InitData(35);  // number 27
    const RowSummary at35 = Summarise(model, 35, 27);
    EXPECT_EQ(at35.special, 0);
    EXPECT_EQ(at35.addBlocks, 1);
    EXPECT_EQ(at35.doubles, 1);  // 35 is a multiple of 5

    // No Clear here: row 35 stays in the model, and Summarise finds row 36 by its height.
    model.InitData(36);  // number 28
    const RowSummary at36 = Summarise(model, 36, 28);
    EXPECT_EQ(at36.doubles, 0);
    // One AddBlock is the row's own, so anything above it is a special. A special 21 gives
    // addBlocks 2 and special 0, which makes 1; a bomb gives 1 and 1, also 1.
    EXPECT_LE(at36.special + (at36.addBlocks - 1), 1);
    specialsAt36 += at36.addBlocks - 1 + at36.special;

    model.InitData(40);
    const RowSummary at40 = Summarise(model, 40, 32);
    EXPECT_EQ(at40.doubles, 1);
  }
  // One in four rows on average: 100 of 400; far outside [60, 140] means a wrong probability.
  EXPECT_GT(specialsAt36, 60);
  // With 400 draws at one in four the standard deviation is about 8.7, so both limits lie more
  // than four deviations from 100.
  EXPECT_LT(specialsAt36, 140);
}

TEST_F(Endless, SameSeedSameRows) {
  auto rows = [&] {
    // Seeding and clearing inside the lambda give both calls the same starting state; without them
    // the second would continue the random stream of the first.
    engine::Random::Seed(77);
    model.Clear();
    std::vector<int> codes;
    for (int h = 9; h < 80; ++h) {
      model.InitData(h);
      ModelMgr::Row* row = nullptr;
      model.TryGetValue(h, row);
      // Packs column and type into one number, so that a difference in either shows: column 81
      // with type 21 becomes 8121.
      for (const BlockData* r : *row) codes.push_back(r->_Index * 100 + static_cast<int>(r->_Type));
    }
    return codes;
  };
  EXPECT_EQ(rows(), rows());
}

TEST(LevelModel, LevelModeGeneratesNothing) {
  Model model;
  model.ForceEndless(0);
  model.InitData(40);
  EXPECT_EQ(model.Count(), 0);
}

TEST(LevelModel, AllBoxNumSkipsOnlyBeamsAddAndRandomDirection) {
  Model model;
  const BlockType counted[] = {BlockType::ZfxBlock,     BlockType::ZfxBlockDouble,
                               BlockType::Bomb3x3,      BlockType::AtkShiZi,
                               BlockType::ShowAddBlock, BlockType::FixedBlock};
  const BlockType skipped[] = {BlockType::AtkOnePai, BlockType::AtkOneRow, BlockType::AddBlock,
                               BlockType::RandomDirBlock};
  int h = 1;
  for (BlockType t : counted) model.AddData(h++, 9, t, 1);
  // All four go into row 1, which already holds a counted block. Count stays at 6 because it
  // counts rows, while AllBoxNum stays at 6 because it passes over these types.
  for (BlockType t : skipped) model.AddData(1, 10, t, 0);
  EXPECT_EQ(model.AllBoxNum(), 6);
  EXPECT_EQ(model.Count(), 6);
}

TEST(LevelModel, RowsKeepOrderAndGoBackToThePool) {
  Model model;
  model.AddData(3, 30, BlockType::ZfxBlock, 5);
  model.AddData(3, 28, BlockType::AddBlock, 0);
  model.AddData(1, 9, BlockType::FixedBlock, 2);
  ModelMgr::Row* row = nullptr;
  ASSERT_TRUE(model.TryGetValue(3, row));
  // Index 30 was added before 28 and must stay first: a row keeps the order of insertion and isn't
  // sorted by column.
  ASSERT_EQ(row->size(), 2u);
  EXPECT_EQ((*row)[0]->_Index, 30);
  EXPECT_EQ((*row)[1]->_Type, BlockType::AddBlock);
  // row still points at row 3 from the lookup above, so the null check below proves that a failed
  // lookup clears it.
  EXPECT_FALSE(model.TryGetValue(2, row));
  EXPECT_EQ(row, nullptr);

  PoolBase& pool = *TestPools().Find(PoolType::BlockData);
  const int waiting = pool.Waiting();
  model.Remove(3);  // records still listed return to the pool
  EXPECT_EQ(pool.Waiting(), waiting + 2);
  EXPECT_EQ(model.Count(), 1);
  model.Clear();
  EXPECT_EQ(model.Count(), 0);
  EXPECT_EQ(pool.Waiting(), waiting + 3);
}

TEST(LevelModel, WarmEndlessRowsAllocateNothing) {
  Model model;
  model.ForceEndless(1);
  engine::Random::Seed(3);
  // Warm up: enough records for the fullest board, and rows coming and going as it descends.
  std::vector<BlockData*> taken;
  // All 120 are taken before the first goes back; returning each at once would recycle a single
  // record. The loops hold at most 11 rows of nine columns, 99 records, so 120 is enough.
  for (int i = 0; i < 120; ++i) taken.push_back(BlockData::Take(TestPools()));
  for (BlockData* r : taken) TestPools().ResetValue(r);
  for (int h = 9; h < 60; ++h) {
    model.InitData(h);
    if (model.Count() > 10) model.Remove(model._BlockData.begin()->first);
  }
  // Counting starts only now, and the heights carry on from 60, so row 60 arrives at a board
  // already at its full number of rows.
  testsupport::AllocationScope scope;
  for (int h = 60; h < 400; ++h) {
    model.InitData(h);
    if (model.Count() > 10) model.Remove(model._BlockData.begin()->first);
  }
  EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
