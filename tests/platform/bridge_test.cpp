// The native bridge: the notch answer's third field, the first answer only, and the badge
// sent only when it changes and only on a version that has badges.
#include <gtest/gtest.h>

#include "engine/screen.h"
#include "platform/sdk_utils.h"
#include "services/native_layer.h"

TEST(Bridge, TheNotchIsTheThirdFieldOfTheFirstAnswer) {
  struct Case {
    const char* answer;
    int notch;
  };
  for (Case c : {Case{"1|2|88", 88}, Case{"1|2", 0}, Case{"1|2|tall", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.answer);
    engine::Screen::inst().Reset();
    DesktopUtils bridge(0, 30);
    bridge.GetFitHeight(c.answer);
    EXPECT_EQ(engine::Screen::inst().NotchHeight(), c.notch);
    bridge.GetFitHeight("1|2|40");  // a later answer changes nothing
    EXPECT_EQ(engine::Screen::inst().NotchHeight(), c.notch);
  }
  engine::Screen::inst().Reset();
}

TEST(Bridge, TheBadgeGoesOutOnceAndOnlyFromVersion24) {
  struct Case {
    int version;
    std::size_t titles;
  };
  for (Case c : {Case{30, 1}, Case{23, 0}}) {
    SCOPED_TRACE(c.version);
    std::vector<std::string> titles;
    services::DesktopHooks hooks;
    hooks.setTitle = [&](const std::string& t) { titles.push_back(t); };
    services::NativeSettings settings;
    settings.platformVersion = c.version;
    services::NativeLayer native(settings, hooks);
    DesktopUtils bridge(0, c.version);
    bridge.SetNative(&native);
    bridge.GetOSVersion();
    native.Deliver();
    ASSERT_EQ(bridge._VersionNum, c.version);
    bridge.SetBadger(1);
    bridge.SetBadger(1);
    EXPECT_EQ(titles.size(), c.titles);
  }
}
