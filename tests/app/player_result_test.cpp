// A level won by the player from the command line keeps its result as a game started from the
// level map does, before its line is written; a game the bot plays keeps none.
#include <gtest/gtest.h>

#include <string>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "engine/input.h"
#include "engine/settings_store.h"
#include "progress/my_data.h"
#include "session/auto_aim.h"
#include "session/game_wnd.h"
#include "session/play_session.h"
#include "tests/support/test_util.h"

namespace {

// A player at the board: aims where the bot would, but through touches of their own.
class PlayerAims final : public engine::HeadlessBackend {
 public:
  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    if (PlaySession* session = PlaySession::inst; session != nullptr && !watching_) {
      watching_ = true;
      // What the profile holds at the moment the line is written.
      session->output = [this](const std::string& line) {
        const engine::SettingsStore& store = engine::SettingsStore::inst();
        line_ = line;
        starsAtLine_ = store.GetString("_StarLv");
        levelAtLine_ = store.GetInt("_LV", 1);
      };
    }
    GameWnd* wnd = GameWnd::inst;
    const bool waits = wnd != nullptr && wnd->CanCtl() && !wnd->BackPanelVisible() &&
                       !wnd->IsStopTime() && !wnd->IsGameOver() && !wnd->IsFail();
    if (waits && !aimed_) {
      const engine::Vector2 at =
          AutoAim::TouchFor(wnd->LaunchPoint(), bot_.Choose(*wnd)) + wnd->Boxs().origin;
      input.Push({0, engine::TouchPhase::Began, at});
      input.Push({0, engine::TouchPhase::Ended, at});
    }
    aimed_ = waits;
    return HeadlessBackend::PollEvents(input, screen);
  }

  AutoAim bot_;
  bool watching_ = false;
  bool aimed_ = false;
  std::string line_;
  std::string starsAtLine_;
  int levelAtLine_ = 0;
};

TEST(PlayerResult, APlayersWinIsKeptBeforeItsLineAndTheBotsIsNot) {
  const struct {
    bool headless;  // else a window that plays on (the result screen keeps the win)
    bool autoplay;
    bool kept;
    int coinsAfter;  // a window pays the win's coins when its result screen closes
  } cases[] = {
      {true, false, true, 103},
      {false, false, true, 100},
      {true, true, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.headless ? "headless" : "window") +
                 (c.autoplay ? ", bot" : ", player"));
    testsupport::TempDir dir;
    PlayerAims backend;
    AppOptions options;
    options.headless = c.headless;
    options.noAds = true;
    options.dataDir = dir.Path();
    options.level = 1;
    options.seed = 1;
    options.autoplay = c.autoplay;
    options.maxTicks = 4000;
    ASSERT_EQ(RunApp(options, &backend), 0);
    ASSERT_EQ(backend.line_.rfind(R"({"mode":"level","level":1,"result":"won","stars":3,)", 0), 0u)
        << backend.line_;
    auto store = engine::SettingsStore::Open(dir.File("settings.db"));
    if (c.kept) {
      EXPECT_NE(backend.starsAtLine_.find("3"), std::string::npos) << backend.starsAtLine_;
      EXPECT_EQ(backend.levelAtLine_, 2);
    } else {
      EXPECT_EQ(backend.starsAtLine_, "");
      EXPECT_FALSE(store->HasKey("_StarLv"));
      EXPECT_EQ(store->GetInt("_LV", 1), 1);
    }
    EXPECT_EQ(store->GetInt("Coin", 100), c.coinsAfter);
  }
}

}  // namespace
