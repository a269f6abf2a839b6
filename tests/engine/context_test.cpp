// Contexts: each gives the process-wide state a fresh value and puts back what it found.
#include "engine/context.h"

#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/random.h"

namespace {

struct Counter {
  int value = 0;
};
engine::OwnedSlot<Counter> counterSlot;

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

}  // namespace
