// The games service's own screens with the shipped packages: the leaderboard window (tabs, the
// page around the player, the player's rank, achievements, closing) and the sign-in panel,
// with every text drawable in the ten languages.
#include "services/games_screens.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <functional>

#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/widgets.h"
#include "services/local_games_service.h"
#include "tests/support/interface_util.h"

namespace {

using services::LeaderboardScreen;
using services::LocalGamesOptions;
using services::LocalGamesService;

// These names go to UIPackage::SetLanguage as they stand. The expected texts in the other tests
// are the English ones.
constexpr const char* kLanguages[] = {
    "English", "ChineseSimplified", "ChineseTraditional", "Russian",
    "French",  "Spanish",           "Japanese",           "Arabic",
    "Korean",  "Portuguese"};

// The centre is converted from the object's own coordinates to global ones, so nesting does not
// matter. A failed ASSERT leaves only this helper; the calling test goes on.
void TapCentre(gui::GObject* o) {
  ASSERT_NE(o, nullptr);
  testsupport::Tap(o->LocalToGlobal({o->width() * 0.5f, o->height() * 0.5f}));
}

// Hidden objects are visited too, so texts belonging to a state not on show are checked as well.
void ForEachText(gui::GObject* o, const std::function<void(gui::GTextField&)>& fn) {
  if (o == nullptr) return;
  if (gui::GTextField* t = o->AsTextField()) fn(*t);
  if (gui::GComponent* c = o->AsCom()) {
    for (int i = 0; i < c->numChildren(); ++i) ForEachText(c->GetChildAt(i), fn);
  }
}

// Time is counted in frames here: the service answers only while it is pumped, after answerFrames
// = 2, so the tests step three frames to have an answer and look earlier to see the waiting state.
class GamesScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::LoadGamePackage(), nullptr);
    LocalGamesOptions o;
    o.answerFrames = 2;
    o.rivals = 60;
    o.boards = {{"stars", "BoardStars", 60}, {"endless", "BoardEndless", 400}};
    o.signInSucceeds = signInSucceeds;
    service = std::make_unique<LocalGamesService>(nullptr, o);
  }
  void TearDown() override {
    // The service goes before the packages, because its windows are built from them.
    service.reset();
    testsupport::UnloadPackages();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The service is pumped before the interface runs, so an answer can be laid out within the
      // same frame.
      service->Pump();
      testsupport::RunInterface(0.016f);
    }
  }
  void SignIn() {
    service->SignIn(false, nullptr);
    Frames(3);
  }

  // SetUp() reads this, so changing it inside a test body has no effect on the service already
  // built.
  bool signInSucceeds = true;
  std::unique_ptr<LocalGamesService> service;
};

TEST_F(GamesScreens, LeaderboardShowsThePageAroundThePlayer) {
  SignIn();
  service->SubmitScore("endless", 420);
  service->ShowLeaderboards();
  LeaderboardScreen* screen = service->Screen();
  ASSERT_NE(screen, nullptr);
  gui::GComponent* wnd = screen->Wnd();
  // No frame has run since the window opened, so the page cannot have been answered yet.
  EXPECT_EQ(wnd->GetChild("status")->text(), "Loading...");
  Frames(3);
  ASSERT_NE(screen->Page(), nullptr);
  gui::GList* list = wnd->GetList("list");
  EXPECT_EQ(list->numItems(), LeaderboardScreen::kPageRows);
  EXPECT_EQ(wnd->GetChild("status")->text(), "");
  EXPECT_EQ(screen->Tab(), 0);  // the stars board: the player has no stars posted
  EXPECT_FALSE(screen->Page()->player);
  EXPECT_EQ(wnd->GetChild("myRank")->text(), "");

  TapCentre(wnd->GetButton("tab1"));
  EXPECT_EQ(screen->Tab(), 1);
  Frames(3);
  ASSERT_NE(screen->Page(), nullptr);
  ASSERT_TRUE(screen->Page()->player);
  // The player's row must be marked exactly once among the rows of the page.
  int mine = 0;
  for (int i = 0; i < list->numChildren(); ++i) {
    gui::GComponent* row = list->GetChildAt(i)->AsCom();
    if (row->GetController("me")->selectedPage() != "yes") continue;
    ++mine;
    EXPECT_EQ(row->GetChild("name")->text(), "You");
    EXPECT_EQ(row->GetChild("score")->text(), "420");
  }
  EXPECT_EQ(mine, 1);
  // The rank depends on the rivals' scores, so it is asked from the service instead of being
  // written as a fixed number.
  EXPECT_EQ(wnd->GetChild("myRank")->text(),
            "Your rank: " + std::to_string(service->RankOf("endless", 420)));

  service->ReportAchievement("achievement_level_6", 100);
  TapCentre(wnd->GetButton("tab3"));
  // The tap fills the same list with achievements at once, without a frame in between; one was
  // reported, so one row shows.
  EXPECT_EQ(list->numItems(), 1);
  EXPECT_EQ(list->GetChildAt(0)->AsCom()->GetChild("score")->text(), "100%");

  TapCentre(wnd->GetButton("close_btn"));
  // The closed screen is dropped on the next frame.
  Frames(1);
  EXPECT_EQ(service->Screen(), nullptr);
}

TEST_F(GamesScreens, SignInPanelShowsWhyThePlayerWaits) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    // A copy of the options, since the service they come from is replaced two lines below.
    LocalGamesOptions o = service->Options();
    o.signInSucceeds = ok;
    service = std::make_unique<LocalGamesService>(nullptr, o);
    bool answered = false;
    service->SignIn(true, [&](bool) { answered = true; });
    ASSERT_NE(service->Panel(), nullptr);
    EXPECT_EQ(service->Panel()->State(), "busy");
    EXPECT_EQ(service->Panel()->Wnd()->GetChild("title")->text(), "Signing in as You...");
    Frames(3);
    EXPECT_TRUE(answered);
    ASSERT_NE(service->Panel(), nullptr);
    EXPECT_EQ(service->Panel()->State(), ok ? "ok" : "failed");
    // The result stays up for kResultFrames, and one frame more sees the panel gone without a tap.
    Frames(services::SignInPanel::kResultFrames + 1);
    EXPECT_EQ(service->Panel(), nullptr);
  }
}

TEST_F(GamesScreens, EveryTextDrawsInEveryLanguage) {
  SignIn();
  // With a score on the first board the rank line has a text to check; without one it stays empty.
  service->SubmitScore("stars", 61);
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    // Set before the windows open, so that their texts are written in this language.
    gui::UIPackage::SetLanguage(language);
    service->ShowLeaderboards();
    service->SignIn(true, nullptr);
    // Long enough for both answers, and short enough that the panel still shows its result when
    // its texts are read.
    Frames(3);
    for (gui::GObject* wnd : {static_cast<gui::GObject*>(service->Screen()->Wnd()),
                              static_cast<gui::GObject*>(service->Panel()->Wnd())}) {
      ForEachText(wnd, [&](gui::GTextField& t) {
        const std::string where = t.name() + ": " + t.text();
        EXPECT_EQ(t.UnknownGlyphs(), 0) << where;
        EXPECT_FALSE(
            pango_layout_is_ellipsized(static_cast<PangoLayout*>(t.layout().NativeLayout())))
            << "cut: " << where;
      });
    }
    // A missing translation would leave the English heading in place, which the glyph and cut
    // checks would not notice.
    if (std::string(language) != "English") {
      EXPECT_NE(service->Screen()->Wnd()->GetChild("heading")->text(), "Leaderboards")
          << "not translated";
    }
  }
}

}  // namespace
