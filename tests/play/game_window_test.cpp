// The game screen as a window of the shipped package: the board's frame is where "boxs"
// stands, a drag there aims, and the window shows the screen's state.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.h"
#include "engine/screen.h"
#include "gui/controller.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "tests/play/play_fixture.h"
#include "tests/support/game_wnd_test_access.h"
#include "tests/support/interface_util.h"
#include "ui/fix_wnd.h"
#include "ui/score_video_offer.h"
#include "ui_framework/screen_links.h"

namespace playtest {
namespace {

class GameWindow : public PlayFixture {
 protected:
  GameWindow() {
    engine::Screen::inst().Reset();
    testsupport::LoadGamePackage();
  }
  ~GameWindow() override {
    wnd.reset();
    testsupport::UnloadPackages();
  }
};

TEST_F(GameWindow, BoardFrameAimingAndStateOnTheWindow) {
  ASSERT_TRUE(wnd->OpenWindow());
  gui::GComponent* boxs = wnd->Wnd->GetCom("boxs");
  ASSERT_NE(boxs, nullptr);
  const Vector2 at = boxs->LocalToGlobal({0.0f, 0.0f});
  EXPECT_EQ(wnd->Boxs().origin.x, at.x);
  EXPECT_EQ(wnd->Boxs().origin.y, at.y);

  SetLevels({LevelFromText({". . . . 5 . . . ."})}, {3});
  wnd->SelectLv(1);
  wnd->DrawUpdate(16);
  EXPECT_TRUE(wnd->Wnd->GetChild("backPanel")->visible());  // the intro runs
  ASSERT_TRUE(RunUntilAiming());
  wnd->DrawUpdate(16);
  EXPECT_FALSE(wnd->Wnd->GetChild("backPanel")->visible());
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 0);
  EXPECT_EQ(wnd->Wnd->GetTextField("lv")->text(), "Lv:1");
  // Level 1 starts with the first-play guide.
  EXPECT_NE(GameWndTestAccess::_YindaoMgr(*wnd)->yindao(), nullptr);

  Shoot({0.0f, -1.0f});
  wnd->DrawUpdate(16);
  EXPECT_EQ(wnd->Launches(), 1);
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 1);
  ASSERT_TRUE(RunUntilAiming());
  wnd->DrawUpdate(16);
  EXPECT_EQ(wnd->Wnd->GetController("GameStatus")->selectedIndex(), 0);
  EXPECT_EQ(HpAt(At(4, 1)), 2);  // three balls straight up, one point each
  // Balls added with the effect show "+n" over the launch point a quarter second later.
  gui::GComponent* plus = boxs->GetCom("showNum");
  wnd->AddBall(5, true, false);
  gui::GRoot::inst().Advance(0.1f);
  EXPECT_FALSE(plus->visible());
  gui::GRoot::inst().Advance(0.2f);
  EXPECT_TRUE(plus->visible());
  EXPECT_EQ(plus->GetTextField("title")->text(), "+5");
  EXPECT_EQ(wnd->_BallNum(), 8);
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

// The centre of a child of the window, in root units.
Vector2 CentreOf(gui::GObject& o) {
  return o.LocalToGlobal({o.width() * 0.5f, o.height() * 0.5f});
}

// Whether a touch at `at` lands on `o` or inside it.
bool LandsOn(Vector2 at, const gui::GObject* o) {
  for (gui::GObject* hit = gui::GRoot::inst().ObjectUnderPoint(at); hit != nullptr;
       hit = hit->parent()) {
    if (hit == o) return true;
  }
  return false;
}

TEST_F(GameWindow, OnlyATouchThatBeginsOnTheDragPanelAims) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 5 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  wnd->DrawUpdate(16);
  gui::GRoot& root = gui::GRoot::inst();
  gui::GComponent& w = *wnd->Wnd;
  // Taps, and short drags, on every button of the screen belong to the button.
  for (const char* name : {"Pause_Btn", "targetBtn", "SwtichBall_Btn", "libao_btn", "buffBtn",
                           "Ads_Btn", "ScreenBom_Btn", "MoreBall_Btn", "ZhaOneLine_Btn",
                           "TanTan_Btn", "PreGroup_Btn", "OverThis_Btn"}) {
    gui::GObject* button = w.FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->visible()) << name;
    const Vector2 at = CentreOf(*button);
    ASSERT_TRUE(LandsOn(at, button)) << name;
    root.TouchBegin(0, at);
    root.TouchMove(0, at + Vector2{0.0f, -30.0f});
    root.TouchEnd(0, at + Vector2{0.0f, -30.0f});
    Tick();
    EXPECT_EQ(wnd->Launches(), 0) << name;
    EXPECT_TRUE(wnd->Guide().Dots().empty()) << name;
  }
  // A drag that begins on the board shows the guide and launches, even when the finger lifts
  // over a button.
  gui::GComponent& boxs = *w.GetCom("boxs");
  const Vector2 start = boxs.LocalToGlobal(wnd->LaunchPoint() + Vector2{0.0f, -200.0f});
  ASSERT_TRUE(LandsOn(start, boxs.GetChild("dragPanel")));
  root.TouchBegin(0, start);
  root.TouchMove(0, start + Vector2{60.0f, -40.0f});
  EXPECT_FALSE(wnd->Guide().Dots().empty());
  EXPECT_EQ(wnd->LaunchDir().x > 0.0f, true);
  root.TouchEnd(0, CentreOf(*w.FindChild("Pause_Btn")));
  Tick();
  EXPECT_EQ(wnd->Launches(), 1);
  EXPECT_TRUE(wnd->Guide().Dots().empty());
  // The drag panel is back where it belongs.
  EXPECT_EQ(boxs.GetChild("dragPanel")->xy(), Vector2(0.0f, 0.0f));
}

// A window draws fewer frames than the game runs ticks at times: the panel that covers the
// board during the intro is gone at the tick the intro ends, not at the next drawn frame, so an
// aim the tick after takes as it does headless.
TEST_F(GameWindow, TheBoardTakesAnAimTheTickAfterTheIntroWithoutAFrameBetween) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 5 . . . ."})}, {3});
  wnd->SelectLv(1);
  wnd->DrawUpdate(16);
  ASSERT_TRUE(wnd->Wnd->GetChild("backPanel")->visible());  // the intro runs
  ASSERT_TRUE(RunUntilAiming());                            // no frame drawn since
  gui::GComponent& boxs = *wnd->Wnd->GetCom("boxs");
  const Vector2 start = boxs.LocalToGlobal(wnd->LaunchPoint() + Vector2{0.0f, -200.0f});
  EXPECT_TRUE(LandsOn(start, boxs.GetChild("dragPanel")));
  gui::GRoot& root = gui::GRoot::inst();
  root.TouchBegin(0, start);
  root.TouchEnd(0, start);
  Tick();
  EXPECT_EQ(wnd->Launches(), 1);
}

TEST_F(GameWindow, TheBallCountAndItsPlusStayOnTheBoardAtEitherWall) {
  ASSERT_TRUE(wnd->OpenWindow());
  gui::GComponent& boxs = *wnd->Wnd->GetCom("boxs");
  gui::GObject& count = *boxs.GetChild("title");
  gui::GObject& plus = *boxs.GetChild("showNum");
  for (float x : {14.0f, 318.0f, 622.0f}) {
    wnd->PlaceLaunchPoint({x, 733.0f});
    wnd->AddBall(3, true, false);
    wnd->DrawUpdate(16);
    testsupport::RunInterface(0.3f);
    for (gui::GObject* label : {&count, &plus}) {
      const Vector2 left = boxs.GlobalToLocal(label->LocalToGlobal({0.0f, 0.0f}));
      const Vector2 right = boxs.GlobalToLocal(label->LocalToGlobal({label->width(), 0.0f}));
      EXPECT_GE(left.x, 0.0f) << label->name() << " at launch x " << x;
      EXPECT_LE(right.x, boxs.width()) << label->name() << " at launch x " << x;
    }
  }
}

// The interface repaints only what is marked changed: after each step of a round, its cached
// picture must equal a picture drawn from scratch.
TEST_F(GameWindow, TheCachedPictureShowsWhatTheBoardShows) {
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 5 . . . .", ". . 9 . . . 4 . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  gui::GRoot& root = gui::GRoot::inst();
  auto cached = engine::Canvas::Create(640, 1136);
  auto fresh = engine::Canvas::Create(640, 1136);
  ASSERT_TRUE(cached && fresh);
  auto frame = [&] {
    wnd->DrawUpdate(16);
    cached->Clear(engine::Color::Hex(0x000000));
    fresh->Clear(engine::Color::Hex(0x000000));
    root.Draw(*cached);
    root.Draw(*fresh, true);
    const std::size_t bytes = static_cast<std::size_t>(cached->Stride()) * 1136;
    return std::memcmp(cached->Pixels(), fresh->Pixels(), bytes) == 0;
  };
  EXPECT_TRUE(frame());
  gui::GComponent& boxs = *wnd->Wnd->GetCom("boxs");
  const Vector2 start = boxs.LocalToGlobal(wnd->LaunchPoint() + Vector2{0.0f, -300.0f});
  root.TouchBegin(0, start);
  EXPECT_TRUE(frame()) << "the guide appears";
  root.TouchMove(0, start + Vector2{80.0f, 0.0f});
  EXPECT_TRUE(frame()) << "the guide follows the finger";
  root.TouchEnd(0, start + Vector2{80.0f, 0.0f});
  for (int step = 0; step < 40 && !Aiming(); ++step) {
    Ticks(5);
    EXPECT_TRUE(frame()) << "balls in flight, hits and flashes, tick " << step * 5;
  }
  ASSERT_TRUE(RunUntilAiming());
  EXPECT_TRUE(frame()) << "the round's end";
}

// Where a centred text field draws its text, in root units.
struct Box {
  float left, top, right, bottom;
};
Box DrawnText(const gui::GTextField& t) {
  const engine::TextSize s = t.textSize();
  const Vector2 at =
      t.LocalToGlobal({(t.width() - s.width) * 0.5f, (t.height() - s.height) * 0.5f});
  return {at.x, at.y, at.x + s.width, at.y + s.height};
}

TEST_F(GameWindow, TheTaskLineFitsUnderTheGiftButtonBesideTheBonusCountdown) {
  ASSERT_TRUE(wnd->OpenWindow());
  gui::GComponent& w = *wnd->Wnd;
  gui::GTextField* tip = w.GetCom("libao_btn")->GetTextField("tip");
  gui::GTextField* countdown = w.GetCom("buffBtn")->GetTextField("title");
  ASSERT_NE(tip, nullptr);
  ASSERT_NE(countdown, nullptr);
  // The widest countdown: the four hours of a doubled offline reward.
  countdown->SetText("240:00");
  EXPECT_FALSE(countdown->layout().IsEllipsized());
  const Box clock = DrawnText(*countdown);
  EXPECT_LE(clock.right, 640.0f);
  const gui::UIPackage& pkg = *gui::UIPackage::GetByName("Game");
  std::vector<std::string> titles = {"Share", "PlayNow"};
  for (const std::string& key : pkg.StringKeys()) {
    if (key.rfind("TaskTitle_", 0) == 0) titles.push_back(key);
  }
  ASSERT_GT(titles.size(), 20u);
  for (std::string_view language : LanguageSetting::Lge) {
    for (const std::string& key : titles) {
      const std::string line = pkg.GetString(key, language) + " 3000/3000";
      SCOPED_TRACE(line);
      tip->SetText(line);
      // All of it, whole words, inside its field, clear of the countdown beside it.
      EXPECT_FALSE(tip->layout().IsEllipsized());
      EXPECT_FALSE(tip->layout().BreaksInsideWords());
      const Box task = DrawnText(*tip);
      EXPECT_LE(task.bottom - task.top, tip->height() + 0.5f);
      EXPECT_LT(task.right, clock.left);
      EXPECT_EQ(tip->UnknownGlyphs(), 0);
    }
  }
}

TEST_F(GameWindow, TheStartVideoOfferSaysWhyNothingHappensWhenNoVideoIsReady) {
  ScreenLinks::inst().CanLookVideo = [] { return false; };
  ASSERT_TRUE(wnd->OpenWindow());
  SetLevels({LevelFromText({". . . . 5 . . . ."})}, {3});
  ASSERT_TRUE(StartLevel(1));
  wnd->DrawUpdate(16);
  gui::GObject* offer = wnd->Wnd->FindChild("Ads_Btn");
  ASSERT_TRUE(offer != nullptr && offer->IsShown());
  testsupport::Tap(CentreOf(*offer));
  Tick();
  wnd->DrawUpdate(16);
  gui::GTextField* tip = wnd->Wnd->GetTextField("toolTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->IsShown());
  EXPECT_EQ(tip->text(), ScreenText("NoVideo"));
  EXPECT_TRUE(offer->IsShown());  // the offer stays for when a video is ready
  ScreenLinks::inst() = ScreenLinks::Defaults();
}

// A level won with one or two stars asks first whether the player wants the score video; the
// level shows once the question is answered, and only a video watched to the end gives the
// bonus. Other levels, or no video to show, start at once.
TEST_F(GameWindow, ALevelWonWithOneOrTwoStarsOffersTheScoreVideoBeforeItsIntro) {
  struct Case {
    const char* name;
    int stars;
    bool videoReady;
    bool yes;
    bool watched;
    bool asked;
    bool bonus;
  };
  const Case cases[] = {
      {"one star, watched", 1, true, true, true, true, true},
      {"two stars, closed early", 2, true, true, false, true, false},
      {"two stars, declined", 2, true, false, false, true, false},
      {"three stars", 3, true, true, true, false, false},
      {"never won", 0, true, true, true, false, false},
      {"no video ready", 1, false, true, true, false, false},
  };
  ASSERT_TRUE(wnd->OpenWindow());
  std::vector<LvUnit> levels;
  std::vector<std::uint8_t> balls;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    levels.push_back(LevelFromText({". . . . 5 . . . ."}));
    balls.push_back(3);
  }
  SetLevels(levels, balls);
  profile->Set_OpenMaxLevel(static_cast<int>(levels.size()));
  GameWnd::links.scoreVideo = &score_video_offer::Offer;
  int level = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stars of an earlier game on this level.
    profile->_Level = level;
    profile->_Star2 = 100;
    profile->_Star3 = 200;
    profile->_Lv_Score = c.stars == 1 ? 50 : c.stars == 2 ? 150 : 250;
    if (c.stars > 0) profile->OverGame();
    ASSERT_EQ(profile->GetStar(level), c.stars);
    int videos = 0;
    ScreenLinks::inst().CanLookVideo = [&c] { return c.videoReady; };
    ScreenLinks::inst().OnShowVideos = [&](ScreenLinks::Done done) {
      ++videos;
      done(c.watched);
    };
    wnd->SelectLv(level);
    FixWnd* question = FixWnd::Last();
    const bool asked = question != nullptr && question->IsOpen();
    EXPECT_EQ(asked, c.asked);
    if (asked) {
      EXPECT_EQ(question->Wnd->GetTextField("title")->text(), ScreenText("LevelUp"));
      EXPECT_FALSE(RunUntilAiming(300)) << "the level waits for the answer";
      gui::GObject* button = question->Wnd->GetChild(c.yes ? "YesBtn" : "NoBtn");
      ASSERT_NE(button, nullptr);
      testsupport::Tap(CentreOf(*button));
      gui::GRoot::inst().Advance(FixWnd::kAnswerDelay + 0.1f);
    }
    ASSERT_TRUE(RunUntilAiming());
    EXPECT_EQ(videos, asked && c.yes ? 1 : 0);
    EXPECT_EQ(wnd->ScoreBonus(), c.bonus);
    FixWnd::Reap(true);
    ++level;
  }
  GameWnd::links = {};
  ScreenLinks::inst() = ScreenLinks::Defaults();
}

}  // namespace
}  // namespace playtest
