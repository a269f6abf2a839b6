// Transitions, tweens and easings, delayed calls and the progress bar's tween, all on the
// toolkit's game time.
#include <gtest/gtest.h>

#include <vector>

#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "tests/gui/gui_fixture.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, TransitionPlaysItsKeyframesAndCompletesOnce) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Transition* show = dlg->GetTransition("show");
  gui::GObject* label = dlg->GetChild("label");
  gui::GObject* pic = dlg->GetChild("pic");
  // Hidden beforehand so that a later visible state can only come from the transition.
  pic->SetVisible(false);
  int done = 0;
  show->Play([&] { ++done; });
  EXPECT_TRUE(show->playing());
  EXPECT_FLOAT_EQ(label->alpha(), 0.0f);  // the first keyframe shows at once
  // The fade lasts 0.5 s, so 0.256 s gives 0.256 / 0.5 = 0.512. The second Run brings the total to
  // 0.512 s, just past the end.
  Run(0.256f);
  EXPECT_NEAR(label->alpha(), 0.512f, 0.01f);  // linear
  EXPECT_FALSE(pic->visible());
  Run(0.256f);
  EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
  EXPECT_TRUE(pic->visible());
  EXPECT_FALSE(show->playing());
  EXPECT_EQ(done, 1);
  // Extra time after the end shows that the callback is not fired again.
  Run(1.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(GuiTest, StoppingAndRestartingATransition) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Transition* show = dlg->GetTransition("show");
  gui::GObject* label = dlg->GetChild("label");
  int first = 0, second = 0;

  show->Play([&] { ++first; });
  Run(0.1f);
  // Without arguments Stop jumps to the final state, so alpha reads 1 although only 0.1 s of the
  // fade has played.
  show->Stop();  // to the end values, no callback
  EXPECT_FALSE(show->playing());
  EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
  EXPECT_EQ(first, 0);

  show->Play([&] { ++first; });
  Run(0.1f);
  show->Play([&] { ++second; });  // a restart drops the earlier callback
  EXPECT_FLOAT_EQ(label->alpha(), 0.0f);
  // Longer than the 0.5 s fade, counted from the restart.
  Run(0.6f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  show->Play([&] { ++first; });
  // The callback runs inside Stop itself, so first is already 1 on the next line with no time
  // advanced.
  show->Stop(false, true);  // where it is, with the callback
  EXPECT_EQ(first, 1);
}

TEST_F(GuiTest, DisposingAComponentWhileItsTransitionPlaysDropsIt) {
  gui::GComponent* dlg = Open("Dialog");
  int done = 0;
  dlg->GetTransition("show")->Play([&] { ++done; });
  EXPECT_EQ(gui::TransitionRunner::PlayingCount(), 1);
  // Disposing the owner removes the playing transition without completing it, so the callback that
  // counts done never runs.
  dlg->Dispose();
  Run(1.0f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(gui::TransitionRunner::PlayingCount(), 0);
}

TEST_F(GuiTest, AChildFreedWhileATransitionDrivesItIsLeftAlone) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Transition* show = dlg->GetTransition("show");
  int done = 0;
  show->Play([&] { ++done; });
  Run(0.1f);
  // These are the two children the transition fades and shows. Freeing them midway must leave no
  // access to them, and must not block completion.
  dlg->GetChild("label")->Dispose();
  dlg->GetChild("pic")->Dispose();
  Run(1.0f);  // the remaining items have nothing to drive; the transition still completes
  EXPECT_EQ(done, 1);
}

TEST_F(GuiTest, ACallbackMayDisposeTheTransitionsOwner) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Transition* out = dlg->GetTransition("down_out");
  ASSERT_GT(out->totalDuration(), 0.0f);
  // The callback destroys the component that owns the transition whose completion is still being
  // handled, so the runner must not touch either once it returns.
  out->Play([&] { dlg->Dispose(); });
  // The duration is read before Run starts. Afterwards neither out nor dlg may be used, which is
  // why the check goes through the root.
  Run(out->totalDuration() + 0.05f);
  EXPECT_EQ(gui::GRoot::inst().numChildren(), 0);
}

TEST_F(GuiTest, DialogEffectsSlideTheChildrenAndBringThemBack) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GObject* ok = dlg->GetChild("ok");
  // Copied by value, so it stays the resting place while the effects move the child.
  const engine::Vector2 home = ok->xy();
  struct Case {
    const char* name;
    // True for effects that end at the resting place, false for those that leave the child away
    // from it.
    bool in;
  };
  for (const Case& c : {Case{"up_in", true}, Case{"left_in", true}, Case{"down_in", true},
                        Case{"down_out", false}, Case{"right_out", false}, Case{"up_out", false}}) {
    SCOPED_TRACE(c.name);
    // An outgoing effect leaves the child displaced, so each case first puts it back and starts
    // from the same position.
    ok->SetXY(home);
    gui::Transition* t = dlg->FindTransition(c.name);
    ASSERT_NE(t, nullptr);
    t->Play();
    if (c.in) {
      EXPECT_NE(ok->xy(), home);  // starts off screen
    }
    // The small margin carries the run past the last keyframe despite float rounding.
    Run(t->totalDuration() + 0.05f);
    EXPECT_FALSE(t->playing());
    if (c.in) {
      EXPECT_EQ(ok->xy(), home);
    } else {
      EXPECT_NE(ok->xy(), home);
    }
  }
  // Restarted halfway, an open effect still brings the child home.
  ok->SetXY(home);
  gui::Transition* in = dlg->FindTransition("up_in");
  in->Play();
  Run(in->totalDuration() * 0.5f);
  // At this moment the child is between its start and its resting place. If the second Play took
  // the current position as the target, the effect would end short of home.
  in->Play();
  Run(in->totalDuration() + 0.05f);
  EXPECT_EQ(ok->xy(), home);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  // Walks the enum by number, which relies on contiguous values from zero with BounceInOut last; a
  // curve added after it would not be covered here.
  for (int i = 0; i <= static_cast<int>(gui::EaseType::BounceInOut); ++i) {
    auto e = static_cast<gui::EaseType>(i);
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(gui::Ease(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(gui::Ease(e, 1.0f), 1.0f);
    EXPECT_NEAR(gui::Ease(e, 0.999f), 1.0f, 0.05f);  // continuous at the end
  }
  // Spot checks at the halfway point: 0.5 squared is 0.25, 0.5 cubed is 0.125, and the quadratic
  // out-curve mirrors the in-curve as 1 - 0.25 = 0.75.
  struct Mid {
    gui::EaseType e;
    float at, expected;
  };
  for (const Mid& m :
       {Mid{gui::EaseType::Linear, 0.5f, 0.5f}, Mid{gui::EaseType::QuadIn, 0.5f, 0.25f},
        Mid{gui::EaseType::QuadOut, 0.5f, 0.75f}, Mid{gui::EaseType::CubicIn, 0.5f, 0.125f},
        Mid{gui::EaseType::SineInOut, 0.5f, 0.5f}}) {
    EXPECT_NEAR(gui::Ease(m.e, m.at), m.expected, 1e-5f);
  }
  // The back-out curve overshoots before it settles; back-in dips below zero first.
  EXPECT_GT(gui::Ease(gui::EaseType::BackOut, 0.7f), 1.0f);
  EXPECT_LT(gui::Ease(gui::EaseType::BackIn, 0.2f), 0.0f);

  // Names are accepted with or without the dot and with a small first letter; an unknown name
  // yields the default curve rather than an error.
  EXPECT_EQ(gui::EaseFromName("Back.Out"), gui::EaseType::BackOut);
  EXPECT_EQ(gui::EaseFromName("quadInOut"), gui::EaseType::QuadInOut);
  EXPECT_EQ(gui::EaseFromName("Linear"), gui::EaseType::Linear);
  EXPECT_EQ(gui::EaseFromName("wobble"), gui::kDefaultEase);
}

TEST_F(GuiTest, TweensDriveATargetOnGameTime) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GObject* ok = dlg->GetChild("ok");
  int done = 0;
  // The 0.5 s delay comes before the 1 s of motion, so the tween is halfway at 1.0 s, at (50,
  // 100), and done at 1.5 s.
  gui::GTween::To(engine::Vector2{0, 0}, engine::Vector2{100, 200}, 1.0f)
      .SetTarget(ok, gui::TweenProp::XY)
      .SetEase(gui::EaseType::Linear)
      .SetDelay(0.5f)
      .OnComplete([&] { ++done; });
  EXPECT_TRUE(gui::GTween::IsTweening(ok));
  gui::GRoot::inst().Advance(0.5f);
  gui::GRoot::inst().Advance(0.5f);
  EXPECT_NEAR(ok->x(), 50, 0.01f);
  EXPECT_NEAR(ok->y(), 100, 0.01f);
  gui::GRoot::inst().Advance(0.5f);
  EXPECT_EQ(ok->xy(), engine::Vector2(100, 200));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(gui::GTween::IsTweening(ok));

  // A tween of an object that is disposed stops without its callback.
  gui::GTween::To(0.0f, 1.0f, 1.0f).SetTarget(ok, gui::TweenProp::Alpha).OnComplete([&] {
    ++done;
  });
  // Disposed before any time has passed, so the next Advance has to discard the tween instead of
  // writing alpha to a dead object.
  ok->Dispose();
  gui::GRoot::inst().Advance(2.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(gui::GTween::RunningCount(), 0);

  // A handle stops a tween, or finishes it at once.
  gui::TweenHandle h = gui::GTween::To(0.0f, 10.0f, 1.0f).OnComplete([&] { ++done; }).Handle();
  EXPECT_TRUE(h.IsRunning());
  // Passing true runs the completion callback immediately, with no Advance needed.
  h.Kill(true);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(h.IsRunning());
  h.Kill(true);  // harmless once over
  EXPECT_EQ(done, 2);
}

TEST_F(GuiTest, DelayedCallsRunOnGameTimeInOrder) {
  std::vector<int> order;
  // Added out of order on purpose: the calls must run by due time, not by the order they were
  // made.
  gui::Timers::CallLater(0.3f, [&] { order.push_back(3); });
  gui::Timers::CallLater(0.1f, [&] { order.push_back(1); });
  gui::TimerId dropped = gui::Timers::CallLater(0.2f, [&] { order.push_back(2); });
  // A delayed tween and the plain timers run off the same game time, so this one falls between the
  // 0.1 s and 0.3 s calls.
  gui::GTween::DelayedCall(0.25f).OnComplete([&] { order.push_back(25); });
  gui::Timers::Remove(dropped);
  // Passes 0.1 and 0.25 but stays short of 0.3; the 0.2 s call was removed and never shows up.
  Run(0.288f);
  EXPECT_EQ(order, (std::vector<int>{1, 25}));
  gui::GRoot::inst().Advance(0.0f);  // no game time, nothing new
  EXPECT_EQ(order.size(), 2u);
  // The total is now 0.308 s, past the 0.3 s call.
  gui::GRoot::inst().Advance(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 25, 3}));
  EXPECT_EQ(gui::Timers::PendingCount(), 0);

  // A call may schedule another; it waits for its own time.
  gui::Timers::CallLater(0.1f, [&] { gui::Timers::CallLater(0.1f, [&] { order.push_back(9); }); });
  // The outer call is due at 0.1 s and runs here. The inner one is only then scheduled, so it does
  // not run in the same Advance.
  gui::GRoot::inst().Advance(0.15f);
  EXPECT_EQ(order.size(), 3u);
  gui::GRoot::inst().Advance(0.1f);
  EXPECT_EQ(order.back(), 9);
}

TEST_F(GuiTest, ProgressBarFollowsItsValueTween) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GProgressBar* bar = dlg->GetProgress("bar");
  // The progress bar has a child also named "bar", the part whose width shows the value.
  gui::GObject* fill = bar->GetChild("bar");
  EXPECT_FLOAT_EQ(fill->width(), 0.0f);
  bool done = false;
  bar->TweenValue(50, 1.0f).SetEase(gui::EaseType::Linear).OnComplete([&] { done = true; });
  gui::GRoot::inst().Advance(0.5f);
  // The full bar is 200 wide for a maximum of 100, so the width is twice the value: 25 gives 50
  // and 50 gives 100.
  EXPECT_NEAR(bar->value(), 25, 0.01);
  EXPECT_NEAR(fill->width(), 50, 0.1f);
  // Brings the total to 1.1 s, past the end of the tween, and the value must stop at exactly 50.
  gui::GRoot::inst().Advance(0.6f);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(bar->value(), 50);
  EXPECT_FLOAT_EQ(fill->width(), 100.0f);
  EXPECT_EQ(bar->GetChild("title")->text(), "50/100");
  bar->SetValue(250);  // clamped to the full bar
  EXPECT_FLOAT_EQ(fill->width(), 200.0f);
}

}  // namespace
