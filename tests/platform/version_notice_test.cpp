// The notice of a newer store version: it waits for the main screen, opens the banner once,
// and is not told again while that banner lives.
#include "platform/version_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/platform_links.h"

namespace {

class VersionNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformLinks& links = PlatformLinks::inst();
    links.MainScreenOpen = [this] { return mainOpen; };
    links.ShowVersionBanner = [this](float newest) {
      shown.push_back(newest);
      return std::make_shared<int>(0);
    };
  }
  void TearDown() override { PlatformLinks::inst() = PlatformLinks::Defaults(); }

  bool mainOpen = false;
  std::vector<float> shown;
};

TEST_F(VersionNoticeTest, WaitsForTheMainScreenThenShowsTheBannerOnce) {
  VersionNotice notice;
  EXPECT_EQ(VersionNotice::inst(), &notice);
  notice.Update();  // nothing told yet
  notice.Tell(1.7f);
  notice.Update();  // the main screen is not up: the notice waits
  EXPECT_TRUE(shown.empty());

  mainOpen = true;
  notice.Update();
  notice.Update();
  EXPECT_EQ(shown, std::vector<float>{1.7f});

  // Told again while its banner lives: no second banner.
  notice.Tell(1.8f);
  notice.Update();
  EXPECT_EQ(shown, std::vector<float>{1.7f});
}

}  // namespace
