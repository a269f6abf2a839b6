// Package loading, named children, controllers and gears, missing names, and touches reaching
// the topmost touchable object.
#include <gtest/gtest.h>

#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/alloc_counter.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, CreateObjectBuildsNamedChildrenOfTheirKinds) {
  gui::GComponent* dlg = Open("Dialog");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->resourceName(), "Dialog");
  EXPECT_NE(dlg->FindChild("close_panel")->AsGraph(), nullptr);
  gui::GButton* ok = dlg->GetButton("ok");
  EXPECT_EQ(ok->title(), "Hello");  // "@Hello" resolved to the package string
  EXPECT_EQ(ok->x(), 260);
  EXPECT_EQ(ok->width(), 120);  // the template's size
  EXPECT_NE(dlg->GetImage("pic")->picture(), nullptr);
  EXPECT_EQ(dlg->GetProgress("bar")->max(), 100);
  // A failed Get would have left its name in this list, so finding it empty shows that the lookups
  // above reached real children.
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());

  gui::GComponent* loaders = Open("LoaderWnd");
  // The package gives this url as plain "dot"; the loader reports it in full form. A picture fills
  // the loader without a component, whereas "Row" in loader "b" is built as one.
  EXPECT_EQ(loaders->GetLoader("a")->url(), "ui://Game/dot");
  EXPECT_EQ(loaders->GetLoader("a")->component(), nullptr);
  ASSERT_NE(loaders->GetLoader("b")->component(), nullptr);
  EXPECT_EQ(loaders->GetLoader("b")->component()->resourceName(), "Row");
}

TEST_F(GuiTest, MissingNamesAreLoggedOnceWithTheComponentAndPlayGoesOn) {
  gui::GComponent* dlg = Open("Dialog");
  struct Case {
    const char* what;
    std::function<bool()> ask;  // answers whether a usable stand-in came back
    const char* line;
  };
  // The lambdas only run in the loop below, in this order and on the same dialog, so what one case
  // does to the dialog stays in place for the next.
  const Case cases[] = {
      {"child", [&] { return dlg->GetChild("nope") != nullptr; }, "Dialog: no child \"nope\""},
      {"typed child of the wrong kind", [&] { return dlg->GetButton("label") != nullptr; },
       "Dialog: no button child \"label\""},
      {"controller",
       [&] {
         gui::Controller* tab = dlg->GetController("tab");
         tab->SetSelectedIndex(1);  // the stand-in takes it quietly
         return tab != nullptr && tab->selectedIndex() == 0;
       },
       "Dialog: no controller \"tab\""},
      {"transition", [&] { return dlg->GetTransition("hop") != nullptr; },
       "Dialog: no transition \"hop\""},
      {"page",
       [&] {
         // "state" itself exists, so the single line comes from the unknown page. The controller
         // keeps its page, here index 0.
         dlg->GetController("state")->SetSelectedPage("zzz");
         return dlg->GetController("state")->selectedIndex() == 0;
       },
       "Dialog: no page of controller \"state\" \"zzz\""},
      {"text of a component without a title",
       [&] {
         dlg->GetCom("bar")->GetChild("bar")->SetText("x");  // a graph takes no text: no line
         // Each ask builds a new "ListWnd", which has a "list" child but no "title". The second
         // object logs nothing more, so repeats are recognised by the message's names and not by
         // the object.
         auto list = gui::UIPackage::CreateObject("Game", "ListWnd");
         list->SetText("hello");
         return list->text().empty();
       },
       "ListWnd: no child \"title\""},
      {"component", [&] { return gui::UIPackage::CreateObject("Game", "NoSuchWnd") != nullptr; },
       "Game: no component \"NoSuchWnd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new collector for each case keeps the count at one line per case. The list of missing
    // names is shared by all packages' lookups and has to be emptied separately.
    testsupport::ErrorLines errors;
    gui::UIPackage::ClearMissingNames();
    EXPECT_TRUE(c.ask());
    EXPECT_TRUE(c.ask());  // asked twice, logged once
    ASSERT_EQ(errors.lines.size(), 1u);
    // The logged line may carry more around the message, so it is searched; the list of missing
    // names holds the message exactly.
    EXPECT_NE(errors.lines[0].find(c.line), std::string::npos) << errors.lines[0];
    ASSERT_EQ(gui::UIPackage::MissingNames().size(), 1u);
    EXPECT_EQ(gui::UIPackage::MissingNames()[0], c.line);
  }
  // A stand-in is not part of the window: it is neither drawn nor touched.
  EXPECT_EQ(dlg->FindChild("nope"), nullptr);
}

// "pic" has two gears on "state": one shows it on page "b" only, the other moves it from its own
// (50, 50) to (70, 80) on that page.
TEST_F(GuiTest, ControllerPagesSwitchTheGearsOfChildren) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Controller* state = dlg->GetController("state");
  gui::GObject* pic = dlg->GetChild("pic");
  EXPECT_EQ(state->selectedPage(), "a");
  EXPECT_FALSE(pic->IsShown());  // shown on page "b" only
  EXPECT_EQ(pic->xy(), engine::Vector2(50, 50));

  int changes = 0;
  state->onChanged.Add([&](gui::EventContext&) { ++changes; });
  state->SetSelectedPage("b");
  EXPECT_EQ(state->selectedIndex(), 1);
  EXPECT_TRUE(pic->IsShown());
  EXPECT_EQ(pic->xy(), engine::Vector2(70, 80));
  state->SetSelectedIndex(0);
  EXPECT_FALSE(pic->IsShown());
  EXPECT_EQ(pic->xy(), engine::Vector2(50, 50));  // a page without a value: the own position
  EXPECT_EQ(state->previousIndex(), 1);
  state->SetSelectedIndex(0);  // no change, no listener call
  // The two calls are a to b and b to a; selecting index 0 a second time adds none.
  EXPECT_EQ(changes, 2);
}

TEST_F(GuiTest, LanguageControllerSelectsTheTextOfEachLanguage) {
  gui::GComponent* dlg = Open("Dialog");
  gui::Controller* language = dlg->FindController("language");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->pageCount(), 10);
  gui::GObject* label = dlg->GetChild("label");
  EXPECT_EQ(label->text(), "Hello");
  language->SetSelectedPage("French");
  EXPECT_EQ(label->text(), "Bonjour");
  language->SetSelectedPage("Arabic");  // no Arabic text: English
  EXPECT_EQ(label->text(), "Hello");
}

// "ok" covers x 260 to 380 and y 500 to 560, and "close_btn" x 500 to 620 and y 100 to 160. Both
// lie over "close_panel", which fills the window and is listed first, so it gets a touch only
// where no button takes it.
TEST_F(GuiTest, TouchesReachTheTopmostTouchableObject) {
  gui::GComponent* dlg = Open("Dialog");
  int okClicks = 0, closeClicks = 0, panelClicks = 0;
  dlg->GetChild("ok")->onClick.Add([&](gui::EventContext&) { ++okClicks; });
  dlg->GetChild("close_btn")->onClick.Add([&](gui::EventContext&) { ++closeClicks; });
  dlg->GetChild("close_panel")->onClick.Add([&](gui::EventContext&) { ++panelClicks; });
  gui::GRoot& root = gui::GRoot::inst();

  Tap({320, 530});  // on "ok", over the panel
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(panelClicks, 0);
  Tap({560, 130});
  EXPECT_EQ(closeClicks, 1);
  Tap({20, 700});  // only the panel there
  EXPECT_EQ(panelClicks, 1);

  // A finger that wanders off is no click; a press shows the button's "down" page.
  gui::GButton* ok = dlg->GetButton("ok");
  root.TouchBegin(0, {300, 520});
  EXPECT_EQ(ok->GetController("button")->selectedPage(), "down");
  EXPECT_EQ(ok->GetGraph("bg")->color(), engine::Color::Hex(0xff0000));
  // y 580 is 20 units below the button's lower edge at 560, so the release happens over the panel.
  // That is no click for the panel either: its count goes from 1 to 2 only with the next tap.
  root.TouchMove(0, {300, 580});
  root.TouchEnd(0, {300, 580});
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(ok->GetController("button")->selectedPage(), "up");

  // Hidden or untouchable objects let the touch through; an untouchable root takes nothing.
  ok->SetTouchable(false);
  Tap({320, 530});
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(panelClicks, 2);
  root.SetTouchable(false);
  Tap({20, 700});
  EXPECT_EQ(panelClicks, 2);
}

TEST_F(GuiTest, TouchesAllocateNothingAndListenersMayChangeWhileTheyRun) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GObject* ok = dlg->GetChild("ok");
  // A callback too large for std::function's own storage.
  struct Big {
    int* counter;
    double pad[6];
  };
  int clicks = 0;
  // A pointer and six doubles make 56 bytes on a 64-bit platform. A dispatch that copied the
  // std::function for each call would go to the heap and show in the count below.
  Big big{&clicks, {}};
  ok->onClick.Add([big](gui::EventContext&) { ++*big.counter; });
  // This tap comes before the counting starts, so anything set up once by the first touch is left
  // out. It also explains the total: 1 + 10 = 11 clicks.
  Tap({320, 530});
  testsupport::AllocationScope scope;
  for (int i = 0; i < 10; ++i) {
    gui::GRoot::inst().TouchBegin(0, {320, 530});
    // A move of (2, 1) is small enough for the touch to remain a click.
    gui::GRoot::inst().TouchMove(0, {322, 531});
    gui::GRoot::inst().TouchEnd(0, {320, 530});
  }
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(clicks, 11);

  // A callback that replaces its own listener: the new one answers the next click.
  int replaced = 0;
  // The running callback must outlive its own replacement, because it still uses its captures
  // after the inner Set. The first tap adds 1 and the second 10, giving 11; had the new listener
  // also answered the first tap, the total would be 21.
  ok->onClick.Set([&](gui::EventContext&) {
    ok->onClick.Set([&](gui::EventContext&) { replaced += 10; });
    ++replaced;
  });
  Tap({320, 530});
  Tap({320, 530});
  EXPECT_EQ(replaced, 11);
}

// A click on "ok" normally goes on to the window's own listener. Once the button's listener has
// disposed the window, that step must not happen, so "bubbled" stays 0.
TEST_F(GuiTest, AClickThatDisposesItsWindowEndsTheDispatch) {
  gui::GComponent* dlg = Open("Dialog");
  int bubbled = 0;
  dlg->onClick.Add([&](gui::EventContext&) { ++bubbled; });
  dlg->GetChild("ok")->onClick.Add([&](gui::EventContext&) { dlg->Dispose(); });
  Tap({320, 530});
  EXPECT_EQ(gui::GRoot::inst().numChildren(), 0);
  EXPECT_EQ(bubbled, 0);
  Tap({320, 530});  // nothing left to hit
}

TEST_F(GuiTest, ADraggableObjectFollowsTheFinger) {
  gui::GComponent* dlg = Open("Dialog");
  gui::GObject* ok = dlg->GetChild("ok");
  ok->SetDraggable(true);
  std::vector<gui::EventType> seen;
  // All three listeners write into one vector, so the order between the different events is
  // checked too.
  for (gui::EventListener* l : {&ok->onDragStart, &ok->onDragMove, &ok->onDragEnd}) {
    l->Add([&](gui::EventContext& ctx) { seen.push_back(ctx.type); });
  }
  int clicks = 0;
  ok->onClick.Add([&](gui::EventContext&) { ++clicks; });
  gui::GRoot& root = gui::GRoot::inst();
  root.TouchBegin(0, {300, 520});
  root.TouchMove(0, {340, 560});
  root.TouchMove(0, {400, 620});
  root.TouchEnd(0, {400, 620});
  // The finger moves by (100, 100) in all, which takes the button from (260, 500) to (360, 600).
  // The distance covered before the drag was recognised is not lost.
  EXPECT_EQ(ok->xy(), engine::Vector2(360, 600));
  EXPECT_EQ(seen, (std::vector<gui::EventType>{gui::EventType::DragStart, gui::EventType::DragMove,
                                               gui::EventType::DragMove, gui::EventType::DragEnd}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(GuiTest, ButtonSoundsPlayAtTheGlobalVolume) {
  struct Sounds : gui::SoundPlayer {
    void PlayOneShot(std::string_view name, float volume) override {
      // The name arrives as a view, so it is copied into a string that can be read after the call.
      played.emplace_back(name);
      last = volume;
    }
    std::vector<std::string> played;
    float last = -1;
  } sounds;
  gui::GRoot& root = gui::GRoot::inst();
  root.SetSoundPlayer(&sounds);
  gui::GComponent* dlg = Open("Dialog");
  dlg->GetButton("ok")->SetSound("Sound/click");
  root.SetSoundVolume(0.5f);
  Tap({320, 530});
  ASSERT_EQ(sounds.played.size(), 1u);
  EXPECT_EQ(sounds.played[0], "Sound/click");
  EXPECT_FLOAT_EQ(sounds.last, 0.5f);
  root.SetSoundVolume(0.0f);  // sound off: nothing plays
  Tap({320, 530});
  // Volume 0 also silences a sound asked for directly, not just those of buttons; the count stays
  // at 1.
  root.PlayOneShotSound("Sound/line_dingding");
  EXPECT_EQ(sounds.played.size(), 1u);
  // The root outlives this test while "sounds" is a local, so the root must let go of the pointer
  // before the test returns.
  root.SetSoundPlayer(nullptr);
}

TEST_F(GuiTest, AWindowFreedUnderAPressingFingerEndsTheTouchQuietly) {
  gui::GComponent* dlg = Open("Dialog");
  int clicks = 0;
  dlg->onClick.Add([&](gui::EventContext&) { ++clicks; });
  gui::GRoot& root = gui::GRoot::inst();
  root.TouchBegin(0, {320, 530});
  // Without a target here, the null after Dispose would prove nothing.
  ASSERT_NE(root.TouchTarget(0), nullptr);
  dlg->Dispose();  // by game code, outside any touch handler
  EXPECT_EQ(root.TouchTarget(0), nullptr);
  root.TouchMove(0, {321, 531});
  root.TouchEnd(0, {320, 530});
  EXPECT_EQ(clicks, 0);
  root.TouchBegin(1, {10, 10});
  root.Reset();  // cancels what is left
}

TEST_F(GuiTest, BrokenPackageFilesAreLoggedAndTheRestLoads) {
  testsupport::WriteBytes(dir_.File("Game/20_broken.json"), "{ not json");
  // SetUp has already loaded "Game", so it is removed and added again to make the loader read the
  // folder with the broken file in it.
  gui::UIPackage::RemoveAllPackages();
  testsupport::ErrorLines errors;
  gui::UIPackage* pkg = gui::UIPackage::AddPackage("Game");
  ASSERT_NE(pkg, nullptr);
  EXPECT_TRUE(pkg->HasComponent("Dialog"));
  // Counted before the unknown package is asked for, so nothing that call logs can enter the
  // count.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("20_broken.json"), std::string::npos);
  EXPECT_EQ(gui::UIPackage::AddPackage("NoSuchPackage"), nullptr);
}

}  // namespace
