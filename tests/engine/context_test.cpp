// Contexts: each gives the process-wide state a fresh value and puts back what it found.
#include "engine/context.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/clock.h"
#include "engine/random.h"

namespace {

struct Counter {
  int value = 0;
};
engine::OwnedSlot<Counter> counterSlot;

struct Made {
  static inline int alive = 0;
  int value = 0;
  Made() { ++alive; }
  ~Made() { --alive; }
};
engine::LazySlot<Made> madeSlot;

std::function<int()> wiredLink = [] { return 1; };
engine::KeptSlot<std::function<int()>> linkSlot{wiredLink};

struct Thing {};
Thing* thingInst = nullptr;
engine::PointerSlot<Thing> thingSlot{thingInst};

TEST(Context, NestedContextsStartFreshAndPutBackWhatTheyFound) {
  Thing outerThing;
  thingInst = &outerThing;
  counterSlot.Get().value = 5;
  engine::Clock::inst().OnTick();
  const std::int64_t outerTicks = engine::Clock::inst().Ticks();
  engine::Random::Seed(3);
  const float outerDraw = engine::RandomStream(engine::Random::Process()).Value();
  {
    engine::Context context;
    EXPECT_EQ(thingInst, nullptr);
    EXPECT_EQ(counterSlot.Get().value, 0);
    EXPECT_EQ(engine::Clock::inst().Ticks(), 0);
    // Changes inside stay inside, also those of a context nested in it.
    Thing innerThing;
    thingInst = &innerThing;
    counterSlot.Get().value = 7;
    engine::Clock::inst().OnTick();
    engine::Random::Value();
    {
      engine::Context nested;
      EXPECT_EQ(thingInst, nullptr);
      EXPECT_EQ(counterSlot.Get().value, 0);
      counterSlot.Get().value = 9;
    }
    EXPECT_EQ(thingInst, &innerThing);
    EXPECT_EQ(counterSlot.Get().value, 7);
    EXPECT_EQ(engine::Clock::inst().Ticks(), 1);
  }
  EXPECT_EQ(thingInst, &outerThing);
  EXPECT_EQ(counterSlot.Get().value, 5);
  EXPECT_EQ(engine::Clock::inst().Ticks(), outerTicks);
  EXPECT_EQ(engine::Random::Value(), outerDraw) << "the inner draw took from the outer stream";
  thingInst = nullptr;
}

// A kept value (a link the program wired) is the one the context found; what a test replaces or
// resets inside comes back as it was wired when the context ends.
TEST(Context, KeptValuesStartAsFoundAndComeBackAsWired) {
  {
    engine::Context context;
    EXPECT_EQ(wiredLink(), 1);
    wiredLink = [] { return 2; };
    {
      engine::Context nested;
      EXPECT_EQ(wiredLink(), 2);
      wiredLink = nullptr;
    }
    EXPECT_EQ(wiredLink(), 2);
  }
  EXPECT_EQ(wiredLink(), 1);
}

// A lazy value is made only by a context that reaches it, freed with that context, and every
// value still made can be visited from inside a nested context.
TEST(Context, LazyValuesAreMadeOnFirstUseAndVisitedInnermostFirst) {
  madeSlot.Get().value = 1;
  const int before = Made::alive;
  std::vector<int> seen;
  {
    engine::Context unused;
    EXPECT_FALSE(madeSlot.Made());
    {
      engine::Context inner;
      madeSlot.Get().value = 3;
      EXPECT_EQ(Made::alive, before + 1);
      madeSlot.ForEachMade([&seen](Made& m) { seen.push_back(m.value); });
    }
    EXPECT_EQ(Made::alive, before) << "the inner value outlived its context";
    EXPECT_FALSE(madeSlot.Made());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 1})) << "the context that made nothing adds nothing";
  EXPECT_EQ(madeSlot.Get().value, 1);
}

}  // namespace
