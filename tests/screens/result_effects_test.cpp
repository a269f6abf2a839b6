// The result screen of a cleared level: its stars burst as they light up, and fireworks fall
// over it with their sound every 6 s until it closes; the effects never take a tap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "gui/groot.h"
#include "progress/time_mgr.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/game_wnd_test_access.h"
#include "ui_framework/sound_mgr.h"
#include "ui_framework/ui_effects.h"

namespace {

class ResultEffectsTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    screenstest::ScreensTest::SetUp();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.SetFolder(std::string(NINEFOLD_SOURCE_DIR) + "/assets/sounds");
    ASSERT_TRUE(audio.Open());
    GameWndTestAccess::SetSoundMgr(*game, std::make_unique<SoundMgr>());
    timers = std::make_unique<TimeMgr>(0.0);
    UiEffects::inst().Clear();
  }
  void TearDown() override {
    GameWnd::ResetLihua();
    timers.reset();
    screenstest::ScreensTest::TearDown();
    UiEffects::inst().Clear();
    audio.Close();
  }
  // The interface, its effects and the timer service, frame by frame.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.016f) {
      gui::GRoot::inst().Advance(0.016f);
      UiEffects::inst().Advance(0.016f);
      clockMs += 16;
      timers->Dispatch(clockMs);
    }
  }
  // A cleared board and its result screen.
  GameOverWnd& Win() {
    profile->_Star2 = 70;
    profile->_Star3 = 100;
    profile->_Lv_Score = 100;  // three stars
    game->GameOver();
    EXPECT_TRUE(game->IsGameOver());
    GameOverWnd::OnGameOver(*game);
    EXPECT_NE(GameOverWnd::_inst, nullptr);
    return *GameOverWnd::_inst;
  }
  static bool FireworksShow() {
    const UiEffect* e = UiEffects::inst().Find(GameWnd::_louyan);
    return e != nullptr && e->kind == PoolType::Firework &&
           e->layer == GameOverWnd::FireworksLayer();
  }

  engine::Audio& audio = engine::Audio::inst();
  std::unique_ptr<TimeMgr> timers;
  double clockMs = 0;
};

TEST_F(ResultEffectsTest, FireworksFallWithTheirSoundEverySixSecondsUntilTheScreenCloses) {
  GameOverWnd& wnd = Win();
  const std::int64_t atWin = audio.Started();  // the win's own volley has sounded

  Run(GameOverWnd::kInitDelay + 0.05f);
  int bursts = 0;
  UiEffects::inst().ForEachOn(*wnd.starBursts,
                              [&](const UiEffect& e) { bursts += e.kind == PoolType::StarEffect; });
  EXPECT_EQ(bursts, 1) << "the first star lights up at once, the others after it";
  EXPECT_FALSE(FireworksShow());

  Run(GameWnd::kLihuaDelay - GameOverWnd::kInitDelay);
  EXPECT_TRUE(FireworksShow());
  EXPECT_EQ(audio.Started() - atWin, 1);
  Run(6.0f);
  EXPECT_EQ(audio.Started() - atWin, 2);
  Run(6.0f);
  EXPECT_EQ(audio.Started() - atWin, 3);
  EXPECT_TRUE(FireworksShow());

  // They take no tap: the buttons under them answer.
  gui::GRoot& root = gui::GRoot::inst();
  for (float y = 0; y < 1136; y += 40) {
    for (float x = 0; x < 640; x += 40) {
      EXPECT_EQ(dynamic_cast<UiEffectLayer*>(root.ObjectUnderPoint({x, y})), nullptr);
    }
  }
  const engine::Vector2 next =
      wnd.nextBtn->LocalToGlobal({wnd.nextBtn->width() / 2, wnd.nextBtn->height() / 2});
  gui::GObject* hit = root.ObjectUnderPoint(next);
  while (hit != nullptr && hit != wnd.nextBtn) hit = hit->parent();
  EXPECT_EQ(hit, wnd.nextBtn);

  testsupport::Click(wnd.nextBtn);
  Run(3.0f);  // the coins fly, the screen closes, and a moment later the fireworks stop
  EXPECT_FALSE(UiEffects::inst().Live(GameWnd::_louyan));
  EXPECT_EQ(GameWnd::lihuaEvent, nullptr);
  const std::int64_t atClose = audio.Started();
  Run(13.0f);
  EXPECT_EQ(audio.Started(), atClose) << "the fireworks sounded after the screen closed";
}

TEST_F(ResultEffectsTest, AScreenClosedBeforeTheFireworksStartGetsNone) {
  GameOverWnd& wnd = Win();
  Run(0.2f);
  testsupport::Click(wnd.nextBtn);
  Run(GameWnd::kLihuaDelay + 1.0f);
  EXPECT_EQ(GameWnd::lihuaEvent, nullptr);
  EXPECT_FALSE(UiEffects::inst().Live(GameWnd::_louyan));
  EXPECT_EQ(UiEffects::inst().InUse(), 0);
}

}  // namespace
