/*
 * Sets up a game window, a fresh profile and a small package of windows, with links that answer at
 * once instead of showing anything. A test acts on game, then reads shops, events and videosShown
 * to see what the screens asked for; shopWnd and videoWatched choose the answers beforehand. The
 * links and the game model are shared by the whole process, so SetUp gives them known values and
 * TearDown puts the defaults back.
 */
#pragma once
// A game screen with a profile over an in-memory store, the interface root of the window
// tests, and screen links that record what the screens ask of adverts, the shop and analytics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "board/hp_block.h"
#include "board/pools.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "tests/support/interface_util.h"
#include "tests/ui/ui_fixture.h"
#include "ui/continue_wnd.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui/main_wnd.h"
#include "ui_framework/screen_links.h"

namespace screenstest {

// The continue, result and question windows with the children the screens ask for.
inline const char* kScreensPackage = R"({
  "components": {
    "Star": {"extension": "button", "size": [60, 60],
      "controllers": [{"name": "Show", "pages": ["off", "on"]}],
      "transitions": [{"name": "ShowStar", "items": []}]},
    "Bar": {"extension": "progress", "size": [400, 30], "max": 100, "value": 0,
      "children": [{"type": "graph", "name": "bar", "size": [400, 30], "shape": "rect"},
                   {"type": "text", "name": "title", "size": [400, 30]}]},
    "ContinueWnd": {"size": [640, 1136], "children": [
        {"type": "progress", "name": "jdt", "src": "Bar", "xy": [120, 500]},
        {"type": "button", "name": "NextBtn", "xy": [270, 700], "def": {"extension": "button",
          "size": [100, 60], "children": [{"type": "text", "name": "numLabel"}]}},
        {"type": "button", "name": "close_btn", "src": "Btn", "xy": [500, 100]}]},
    "Tianti": {"size": [400, 200], "children": [
        {"type": "text", "name": "LvLab"}, {"type": "text", "name": "scoreLab"}]},
    "GameOverWnd": {"size": [640, 1136],
      "controllers": [{"name": "status", "pages": ["lost", "won", "endless"]},
                      {"name": "GameModel", "pages": ["level", "endless"]}],
      "children": [
        {"type": "graph", "name": "close_panel", "size": [640, 1136]},
        {"type": "progress", "name": "jdt", "src": "Bar", "xy": [120, 400]},
        {"type": "progress", "name": "ttjdt", "src": "Bar", "xy": [120, 450]},
        {"type": "graph", "name": "reward1", "xy": [320, 400], "size": [10, 10]},
        {"type": "graph", "name": "reward2", "xy": [520, 400], "size": [10, 10]},
        {"type": "graph", "name": "icon", "xy": [300, 300], "size": [40, 40]},
        {"type": "text", "name": "lv_coin"}, {"type": "text", "name": "lv_label"},
        {"type": "text", "name": "upScore"}, {"type": "text", "name": "upScoreDown"},
        {"type": "component", "name": "tianti", "src": "Tianti", "xy": [120, 600]},
        {"type": "button", "name": "Start1", "src": "Star", "xy": [200, 200]},
        {"type": "button", "name": "Start2", "src": "Star", "xy": [290, 200]},
        {"type": "button", "name": "Start3", "src": "Star", "xy": [380, 200]},
        {"type": "button", "name": "nextBtn", "src": "Btn", "xy": [400, 900]},
        {"type": "button", "name": "nextBtn_restart", "src": "Btn", "xy": [100, 900]},
        {"type": "button", "name": "ttbackBtn", "src": "Btn", "xy": [100, 900]},
        {"type": "button", "name": "homeBtn", "src": "Btn", "xy": [250, 1000]},
        {"type": "button", "name": "shareBtn", "src": "Btn", "xy": [400, 1000]},
        {"type": "button", "name": "ttshareBtn", "src": "Btn", "xy": [400, 1000]},
        {"type": "button", "name": "LookAdsBtn", "src": "Btn", "xy": [250, 800]}]},
    "FixWnd": {"size": [640, 1136], "children": [
        {"type": "text", "name": "title"},
        {"type": "button", "name": "YesBtn", "src": "Btn", "xy": [100, 700]},
        {"type": "button", "name": "NoBtn", "src": "Btn", "xy": [400, 700]}]}
  }
})";

// A class built on this one calls this SetUp before its own steps, because they need game and
// profile, and releases whatever it added around the call to this TearDown.
class ScreensTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // The file must be on disk before AddPackage runs, and the loaded packages are dropped first
    // so that "Game" is read again with these windows in it.
    testsupport::WriteBytes(dir_.File("Game/20_screens.json"), kScreensPackage);
    gui::UIPackage::RemoveAllPackages();
    ASSERT_NE(gui::UIPackage::AddPackage("Game"), nullptr);
    MyData::_GameModel = GameModel::Level;
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    game = std::make_unique<GameWnd>();
    WireScreens();
    ScreenLinks& links = ScreenLinks::inst();
    // Comes after WireScreens, so ScreenLinks holds the defaults plus the links set below,
    // whatever the wiring stored there.
    links = ScreenLinks::Defaults();
    // The request is recorded even when shopWnd is false and the caller gets null, so a test can
    // check both the request and how a screen copes without a shop window. A window that is made
    // belongs to the caller.
    links.OpenShop = [this](int entry, int page) {
      shops.push_back({entry, page});
      return std::unique_ptr<UIBase>(shopWnd ? new uitest::TestWnd("Plain") : nullptr);
    };
    // Event and label are joined by one space: "a" with "b" is stored as "a b", and an empty label
    // leaves the space at the end.
    links.Event = [this](std::string_view e, std::string_view label) {
      events.push_back(std::string(e) + " " + std::string(label));
    };
    // The answer comes inside the call itself, so whatever the screen does on done has already run
    // when the tap returns. videoWatched is read at each call and may be changed between taps.
    links.OnShowVideos = [this](ScreenLinks::Done done) {
      ++videosShown;
      done(videoWatched);
    };
    links.CanLookVideo = [] { return true; };
  }
  // Windows go first, while the game and profile they work on still exist. The links are reset
  // before the fixture dies because their lambdas hold its pointer.
  void TearDown() override {
    ContinueWnd::Reap(true);
    GameOverWnd::Reap(true);
    FixWnd::Reap(true);
    gui::GRoot::inst().Reset();
    ScreenLinks::inst() = ScreenLinks::Defaults();
    GameWnd::links = {};
    game.reset();
    profile.reset();
    MyData::_GameModel = GameModel::Level;
    uitest::UiTest::TearDown();
  }

  // A square with `hp` hit points on tile (x, row).
  HPBlock* Square(int x, int row, int hp) {
    // The block comes from the pool of this game's own world, so the returned pointer is for
    // inspection, not for deleting, and must not be used after game is reset.
    auto* block = game->World().pools.GetValue<HPBlock>(PoolType::HPBlock);
    block->world = &game->World();
    // Tiles are numbered row by row, nine to a row: x 3 in row 2 gives 3 + 9 * 2 = 21. Keep x
    // within 0 to 8, since x 9 in row 2 would give 27, the first tile of row 3.
    block->SetValue(hp, static_cast<short>(x + 9 * row));
    game->Push(block);
    return block;
  }

  std::unique_ptr<MyData> profile;
  std::unique_ptr<GameWnd> game;
  struct Shop {
    int entry, page;
  };
  std::vector<Shop> shops;
  bool shopWnd = true;  // the shop opens a window
  std::vector<std::string> events;
  // Counts videos asked for, watched to the end or not.
  int videosShown = 0;
  bool videoWatched = true;
};

}  // namespace screenstest
