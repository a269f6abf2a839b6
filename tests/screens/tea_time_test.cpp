// Tea time: above level 5 and while an interstitial is loaded, the game screen counts the play
// since the last full-screen advert; at 480 s it shows one interstitial and then the tea-time
// window, and at level 5 or with no interstitial nothing happens.
#include "tests/screens/screens_fixture.h"

namespace screenstest {
namespace {

using testsupport::Click;

class TeaTime : public ScreensTest {
 protected:
  // Ticks the game screen for `seconds` from 465 s of play at `level`; answers the breaks.
  int Play(int level, bool interstitialLoaded, double seconds) {
    profile->_Level = level;
    float played = 465.0f;
    ScreenLinks& links = ScreenLinks::inst();
    links._CanLookInter = [interstitialLoaded] { return interstitialLoaded; };
    links.OnUpdateGame = [&played](float s) { return played += s; };
    int breaks = 0;
    links.OnShowInterstitials = [&](ScreenLinks::Done done) {
      ++breaks;
      played = 0.0f;  // a full-screen advert starts the count again
      done(false);
    };
    links.OpenWnd = [this](std::string_view name, int, int) {
      opened.emplace_back(name);
      return std::unique_ptr<UIBase>();
    };
    for (int tick = 0; tick < static_cast<int>(seconds * 62.5); ++tick) game->Update(16);
    return breaks;
  }
  std::vector<std::string> opened;
};

}  // namespace

TEST_F(TeaTime, ABreakComesAt480SecondsAboveLevel5WhileAnInterstitialIsLoaded) {
  struct Case {
    int level;
    bool loaded;
    int breaks;
  };
  for (Case c : {Case{6, true, 1}, Case{5, true, 0}, Case{6, false, 0}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " loaded " << c.loaded);
    opened.clear();
    events.clear();
    EXPECT_EQ(Play(c.level, c.loaded, 30.0), c.breaks);
    const std::vector<std::string> wnds(c.breaks, "TeaTimeWnd");
    EXPECT_EQ(opened, wnds);
    const std::vector<std::string> teas(c.breaks, "Tea " + std::to_string(c.level));
    EXPECT_EQ(events, teas);
  }
}

}  // namespace screenstest
