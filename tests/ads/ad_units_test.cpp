// Ad units and managers: id rotation and its retry time, expiry, the interstitial watchdog,
// the rewarded kinds' results, and the secondary banner filling in for the primary.
#include <gtest/gtest.h>

#include <type_traits>

#include "ads/ad_managers.h"
#include "tests/ads/ads_fixture.h"

using adstest::ScriptedNetwork;
using adstest::Step;
using services::AdEvents;
using TarnCommon::ADS_STATUS;

namespace {

class AdUnits : public ::testing::Test {
 protected:
  // Ads loaded in the first second carry the stamp 0, "not ready": start later.
  void SetUp() override {
    engine::Clock::inst().Reset();
    for (int i = 0; i < 8; ++i) Step(0.25);
  }
  ScriptedNetwork net;
};

// Updates `unit` once per frame of `dt` seconds for `seconds`; answers the non -1 results.
template <class Unit>
std::vector<int> UpdateFor(Unit& unit, double seconds, double dt = 0.25) {
  std::vector<int> results;
  for (double t = 0; t < seconds - 1e-9; t += dt) {
    Step(dt);
    if constexpr (std::is_void_v<decltype(unit.Update())>) {
      unit.Update();
    } else {
      const int r = unit.Update();
      if (r != -1) results.push_back(r);
    }
  }
  return results;
}

}  // namespace

TEST_F(AdUnits, EveryIdIsTriedOnceInTurnThenTheFirstAgainAfterTheRefreshTime) {
  struct Case {
    const char* kind;
    float refresh;
  };
  for (Case c : {Case{"interstitial", 15.0f}, Case{"video", 20.0f}}) {
    SCOPED_TRACE(c.kind);
    ScriptedNetwork network;
    engine::Clock::inst().Reset();
    std::unique_ptr<TarnCommon::IAds> unit;
    if (std::string(c.kind) == "video") {
      unit =
          std::make_unique<TarnCommon::VideoAds>(network, std::vector<std::string>{"a", "b", "c"});
    } else {
      unit = std::make_unique<TarnCommon::InterstitialAds>(network,
                                                           std::vector<std::string>{"a", "b", "c"});
    }
    Step(0.25);
    unit->Update();  // first update: the countdown starts below 0
    Step(0.25);
    unit->Update();  // second update: loads the first id
    ASSERT_EQ(network.loads, (std::vector<std::string>{"a"}));
    network.Failed(network.Last());
    network.Failed(network.Last());
    network.Failed(network.Last());
    EXPECT_EQ(network.loads, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(unit->_Status, ADS_STATUS::NONE);
    // No new attempt until the refresh time after the first attempt began.
    UpdateFor(*unit, c.refresh - 0.75);
    EXPECT_EQ(network.loads.size(), 3u);
    UpdateFor(*unit, 1.0);
    EXPECT_EQ(network.loads, (std::vector<std::string>{"a", "b", "c", "a"}));
  }
}

TEST_F(AdUnits, ARewardedVideoExpiresOnlyAfter3000Seconds) {
  TarnCommon::VideoAds video(net, {"v"});
  UpdateFor(video, 98.0);  // loads at once, answered at 100 s
  net.Loaded(net.Last());
  const int stamp = video._CanLookVideoTime;
  EXPECT_GE(stamp, 99);
  UpdateFor(video, 3000.0 - engine::Clock::inst().RealTime());
  EXPECT_EQ(video._Status, ADS_STATUS::DONE);
  EXPECT_EQ(video._CanLookVideoTime, stamp);
  const std::size_t loads = net.loads.size();
  UpdateFor(video, stamp + 3001.0 - engine::Clock::inst().RealTime());
  EXPECT_EQ(video._CanLookVideoTime, -1);
  EXPECT_GT(net.loads.size(), loads);  // dropped and reloaded
}

TEST_F(AdUnits, AnInterstitialWithoutEventsReportsOnThe63rdUpdateAndOneThatOpenedAtOnce) {
  TarnCommon::InterstitialAds inter(net, {"i"});
  UpdateFor(inter, 0.5);
  net.Loaded(net.Last());
  inter.Show();
  int updates = 0;
  int result = -1;
  while (result == -1 && updates < 200) {
    Step(1.0 / 60);
    result = inter.Update();
    ++updates;
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(updates, 63);

  UpdateFor(inter, 16.0);  // reloads after its refresh
  net.Loaded(net.Last());
  inter.Show();
  net.Fire(net.Last(), &AdEvents::opened);
  Step(1.0 / 60);
  EXPECT_EQ(inter.Update(), 1);
}

TEST_F(AdUnits, ARewardedInterstitialReportsZeroWhenClosedWithoutTheReward) {
  struct Case {
    bool rewarded;
    int expected;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.rewarded);
    TarnCommon::InterstitialVideoMgr mgr(net, {"r"});
    UpdateFor(mgr, 0.5);
    net.Loaded(net.Last());
    ASSERT_TRUE(mgr.IsLoaded());
    mgr.Show();
    const services::AdHandle shown = net.Last();
    net.Fire(shown, &AdEvents::opened);
    if (c.rewarded) net.Fire(shown, &AdEvents::rewarded);
    net.Fire(shown, &AdEvents::closed);
    EXPECT_EQ(UpdateFor(mgr, 0.5), (std::vector<int>{c.expected}));
  }
}

TEST_F(AdUnits, TheSecondaryBottomBannerShowsOnlyWhileThePrimaryHasNothing) {
  ScriptedNetwork second;
  TarnCommon::BannerMgr mgr(net, 1, TarnCommon::AdSize::Adaptive, {"b"}, true);
  mgr.InitSecond(second, 1, TarnCommon::AdSize::Standard, {""}, true);
  UpdateFor(mgr, 0.5);
  second.Loaded(second.Last());
  UpdateFor(mgr, 0.25);
  EXPECT_TRUE(second.ads.at(second.Last()).visible);  // the primary has nothing yet
  net.Loaded(net.Last());
  UpdateFor(mgr, 0.25);
  EXPECT_TRUE(net.ads.at(net.Last()).visible);
  EXPECT_FALSE(second.ads.at(second.Last()).visible);
}

TEST_F(AdUnits, AVideoManagerShowsThePrimaryElseTheSecondary) {
  ScriptedNetwork second;
  TarnCommon::VideoMgr mgr(net, {"v"});
  mgr.InitSecond(second);
  for (int i = 0; i < 400; ++i) {  // game time past 1 s: the secondary stamps whole seconds of it
    Step(0.25);
    engine::Clock::inst().OnTick();
  }
  for (int i = 0; i < 4; ++i) mgr.Update();
  EXPECT_EQ(mgr._CanLookVideoTime(), -1);
  second.Loaded(second.Last());
  EXPECT_GT(mgr._CanLookVideoTime(), 0);
  mgr.Show();
  EXPECT_TRUE(second.ads.at(second.Last()).shown);
  EXPECT_FALSE(net.ads.at(net.Last()).shown);
}
