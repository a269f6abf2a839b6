// The orchestrator with the local networks: consent before anything loads, what a rewarded
// video pays (never when closed early, exactly once when watched to the end), one pending
// callback at a time, and the choice between the two video slots.
#include <gtest/gtest.h>

#include "ads/ads_links.h"
#include "ads/tarn_utils_ads.h"
#include "engine/config.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "services/consent_form.h"
#include "services/local_ad_network.h"
#include "services/native_layer.h"
#include "tests/ads/ads_fixture.h"
#include "tests/support/test_util.h"

using adstest::ScriptedNetwork;
using adstest::Step;

namespace {

// Builds the services with an event hook that records "event/label", such as
// "SwitchInterAds/OpenAds". Without a vector the events are dropped. The hook keeps the bare
// pointer, so the vector must outlive the component.
AdServices Services(services::AdNetwork* primary, services::AdNetwork* secondary,
                    services::NativeLayer* native, std::vector<std::string>* events = nullptr) {
  AdServices s;
  s.primary = primary;
  s.secondary = secondary;
  s.native = native;
  s.event = [events](std::string_view e, std::string_view label) {
    if (events) events->push_back(std::string(e) + "/" + std::string(label));
  };
  return s;
}

class Orchestrator : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Clock::inst().Reset();
    engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory());
    // The game's launch count, as the game wires it: a later launch than the first.
    AdsLinks::inst().LaunchCount = [] { return 1; };
    TarnUtilsAds::_BannerShowBtm = TarnUtilsAds::_BannerShowBig = false;
    TarnUtilsAds::_CallbackTime = 1.0f;
    // Without configured ids every unit gets the local network's own.
    engine::Config::inst().Clear();
    AdsData::Load();
    consentForm = std::make_unique<services::ConsentForm>(engine::SettingsStore::inst(), nullptr);
    native.SetConsentForm(consentForm.get());
  }
  void TearDown() override { scene.reset(); }

  TarnUtilsAds& Start(services::AdNetwork* p, services::AdNetwork* s) {
    return scene->CreateObject("ads").AddComponent<TarnUtilsAds>(Services(p, s, &native, &events));
  }
  // Frames of 50 ms for `seconds`: the native layer's answers, the networks, the scene.
  void Frames(double seconds, bool focused = true) {
    // The small margin absorbs the rounding of the summed 0.05 steps, so 3.0 s gives 60 frames and
    // not 61. The scene runs last in a frame and can react to what the native layer and networks
    // reported in it.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) {
      Step(0.05);
      native.Deliver();
      primary.SetFocus(focused);
      primary.Update(0.05);
      secondary.Update(0.05);
      scene->Frame();
    }
  }

  services::LocalAdNetwork primary{services::LocalAdSettings{}};
  services::LocalAdNetwork secondary{[] {
    services::LocalAdSettings s;
    s.reloadsItself = true;
    return s;
  }()};
  std::unique_ptr<services::ConsentForm> consentForm;
  services::NativeLayer native{services::NativeSettings{}, services::DesktopHooks{}};
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  std::vector<std::string> events;
};

}  // namespace

TEST_F(Orchestrator, NothingLoadsBeforeConsentAndTheWantedBannerShowsOnceItIsKnown) {
  TarnUtilsAds& ads = Start(&primary, &secondary);
  Frames(3.0);
  EXPECT_TRUE(consentForm->Open());
  EXPECT_EQ(primary.Requests(), 0);
  EXPECT_FALSE(TarnUtilsAds::CanLookVideo());
  bool answered = false, result = true;
  // No frame runs between this call and the checks, so the refusal has to come from within the
  // call itself.
  TarnUtilsAds::OnShowInterstitial([&](bool r) {
    answered = true;
    result = r;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
  TarnUtilsAds::OnShowBannerBtm();  // only a wish for now
  EXPECT_TRUE(TarnUtilsAds::_BannerShowBtm);

  // Declining is an answer too: it stores the non-personalized choice and lets loading begin.
  consentForm->Decline();
  Frames(3.0);
  EXPECT_EQ(ads._IsChildAds, 1);
  EXPECT_EQ(engine::SettingsStore::inst().GetString(services::ConsentForm::kStoreKey),
            "NON_PERSONALIZED");
  EXPECT_TRUE(TarnUtilsAds::CanLookVideo());
  // OnShowBannerBtm is not called again; the remembered wish alone brings up the bottom banner.
  EXPECT_TRUE(primary.BannerShown(services::AdFormat::Banner, services::AdEdge::Bottom));
  EXPECT_FALSE(primary.BannerShown(services::AdFormat::Banner, services::AdEdge::Top));
}

TEST_F(Orchestrator, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndThenOnce) {
  struct Case {
    const char* name;
    bool closeEarly;
    bool paused;
    bool focusLost;
    int pays;
  };
  const Case cases[] = {
      {"closed early", true, false, false, 0},
      {"watched", false, false, false, 1},
      {"watched while the game is paused", false, true, false, 1},
      {"watched with the window away for a while", false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before has moved the clock and used the settings, so the shared state is prepared
    // afresh.
    SetUp();
    scene = std::make_unique<engine::Scene>();
    // A stored answer stands in for the consent form, which this test never answers.
    engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
    services::LocalAdNetwork network{services::LocalAdSettings{}};
    scene->CreateObject("ads").AddComponent<TarnUtilsAds>(Services(&network, nullptr, &native));
    // Same order as Frames, but it drives the network of this row; the two networks of the fixture
    // stay idle.
    auto frames = [&](double seconds, bool focused = true) {
      for (double t = 0; t < seconds - 1e-9; t += 0.05) {
        Step(0.05);
        native.Deliver();
        network.SetFocus(focused);
        network.Update(0.05);
        scene->Frame();
      }
    };
    frames(2.0);
    ASSERT_TRUE(TarnUtilsAds::CanLookVideo());
    int pays = 0, falses = 0;
    TarnUtilsAds::OnShowVideos([&](bool watched) { watched ? ++pays : ++falses; });
    ASSERT_TRUE(network.PanelOpen());
    // Game time stands still from here while Step keeps feeding real time, so the payment may not
    // depend on the time scale.
    if (c.paused) engine::Clock::inst().SetTimeScale(0.0f);
    if (c.closeEarly) {
      frames(2.0);
      network.ClosePanel();
      // Leaves time for a late payment to show up in the count.
      frames(10.0);
    } else {
      if (c.focusLost) {
        TarnUtilsAds::inst->OnApplicationFocus(false);
        // These 30 s far exceed the 6 s that are enough with focus, so a video that ran on unseen
        // would have paid by now.
        frames(30.0, false);
        EXPECT_EQ(pays, 0);  // the video stood still while the window was away
        TarnUtilsAds::inst->OnApplicationFocus(true);
      }
      frames(6.0);
      network.ClosePanel();
      frames(2.0);
    }
    EXPECT_EQ(pays, c.pays);
    // Closing early gives no callback at all, not one with false.
    EXPECT_EQ(falses, 0);
    engine::Clock::inst().SetTimeScale(1.0f);
    // The component must go before `network`, which ends with this row.
    scene.reset();
  }
}

TEST_F(Orchestrator, AnEndReportedTwiceDoesNotPayTheNextRequest) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  ScriptedNetwork net;
  AdsData::_VideoIDs2.clear();
  Start(&net, nullptr);
  Frames(1.0);
  services::AdHandle video = 0;
  for (auto& [h, ad] : net.ads)
    if (ad.format == services::AdFormat::Rewarded) video = h;
  // ScriptedNetwork numbers its adverts from 1, so 0 means that no rewarded one was requested.
  ASSERT_NE(video, 0);
  net.Loaded(video);
  int firstPays = 0, secondPays = 0;
  // Adds 1 for true and 0 for false, so only payments count.
  TarnUtilsAds::OnShowVideo([&](bool ok) { firstPays += ok; });
  net.Fire(video, &services::AdEvents::opened);
  net.Fire(video, &services::AdEvents::rewarded);
  // Two frames, enough for the first payment to be delivered and its callback used up.
  Frames(0.1);
  // A new request waits while the network reports the same end again.
  TarnUtilsAds::inst->_CallBack = [&](bool ok) { secondPays += ok; };
  // Both events belong to the advert already paid for. If its unit has destroyed it by now, Fire
  // does nothing, and the waiting callback must stay unpaid either way.
  net.Fire(video, &services::AdEvents::rewarded);
  net.Fire(video, &services::AdEvents::closed);
  Frames(1.0);
  EXPECT_EQ(firstPays, 1);
  EXPECT_EQ(secondPays, 0);
  scene.reset();  // the units go before their network
}

TEST_F(Orchestrator, ANewRequestDropsThePendingCallbackAndTheEarlierLoadedSlotIsShown) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  TarnUtilsAds& ads = Start(&primary, nullptr);
  Frames(2.0);
  // Both slots are loaded; the stamps are overwritten to fix their order. 45 is earlier than 120,
  // so the second slot has to be chosen.
  ads._VideoAds1->_PrimaryAds->_CanLookVideoTime = 120;
  ads._VideoAds2->_PrimaryAds->_CanLookVideoTime = 45;
  int first = 0, second = 0;
  TarnUtilsAds::OnShowVideo([&](bool) { ++first; });
  // A false would add 100, so a total of 1 proves a single answer, and that it was true.
  TarnUtilsAds::OnShowVideo([&](bool ok) { second += ok ? 1 : 100; });
  Frames(6.0);  // the second slot's video plays to its end
  primary.ClosePanel();
  Frames(1.0);
  // The replaced callback is dropped silently; it does not even hear false.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Neither -1 (nothing loaded) nor 0 (not ready) counts as a video to show, so the request is
  // refused within the call.
  ads._VideoAds1->_PrimaryAds->_CanLookVideoTime = -1;
  ads._VideoAds2->_PrimaryAds->_CanLookVideoTime = 0;
  bool answered = false, result = true;
  TarnUtilsAds::OnShowVideo([&](bool ok) {
    answered = true;
    result = ok;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
}

TEST_F(Orchestrator, WithoutAnInterstitialAnAvailableAppOpenAdvertStandsIn) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  // Interstitials never fill here, which leaves the app-open advert as the only one to show.
  primary.SetBehaviour(services::AdFormat::Interstitial,
                       {services::AdBehaviour::Outcome::NoFill, 0.1, 0.0, 3.0});
  // The native layer loads its app-open advert through the same network, so the panel can be
  // checked on `primary`.
  native.SetAdNetwork(&primary);
  Start(&primary, nullptr);
  native.ReLoadOpenAds();
  Frames(2.0);
  ASSERT_TRUE(native.IsOpenAdAvailable());
  bool answered = false, result = true;
  TarnUtilsAds::OnShowInterstitials([&](bool ok) {
    answered = true;
    result = ok;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
  EXPECT_TRUE(primary.PanelOpen());
  EXPECT_EQ(primary.PanelFormat(), services::AdFormat::AppOpen);
  EXPECT_EQ(events, (std::vector<std::string>{"SwitchInterAds/OpenAds"}));
}

TEST_F(Orchestrator, NoAdIdReachesTheLog) {
  // Set after SetUp has loaded the ad data and before Start creates the component that reads it.
  AdsData::_VideoIDs1 = {"ca-app-pub-3940256099942544/5224354917", "ca-app-pub-39402/9999"};
  AdsData::_IntersIDs = {"ca-app-pub-3940256099942544/1033173712"};
  AdsData::_PublisherId = "pub-3940256099942544";
  primary.SetBehaviour(services::AdFormat::Rewarded,
                       {services::AdBehaviour::Outcome::Fail, 0.1, 0.0, 1.0});
  // Capturing begins before Start, so lines written during startup are checked as well.
  testsupport::LogCapture log;
  TarnUtilsAds& ads = Start(&primary, &secondary);
  Frames(1.0);
  consentForm->Accept();
  Frames(30.0);  // videos fail through both ids and retry; an interstitial loads
  TarnUtilsAds::OnShowInterstitials([](bool) {});
  Frames(5.0);
  primary.ClosePanel();
  Frames(1.0);
  EXPECT_EQ(ads._IsChildAds, 2);
  // With an empty log the loop below would pass without checking anything.
  ASSERT_FALSE(log.Lines().empty());
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("ca-app-pub"), std::string::npos) << line.text;
    // Also catches the number when it is logged without its prefix.
    EXPECT_EQ(line.text.find("3940256099942544"), std::string::npos) << line.text;
  }
  scene.reset();
}

TEST_F(Orchestrator, ReturningAfterALongAbsenceShowsTheInterstitialThenOnlyAppOpenAdverts) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  native.SetAdNetwork(&primary);
  TarnUtilsAds& ads = Start(&primary, nullptr);
  native.ReLoadOpenAds();
  // Ticks alone move the game time; no frame is drawn, so neither the networks nor the scene run
  // meanwhile.
  for (int i = 0; i < 70 * 63; ++i) engine::Clock::inst().OnTick();  // 70 s of game time
  Frames(3.0);
  // With both kinds ready, the format shown below is a choice by rule and not for lack of the
  // other.
  ASSERT_TRUE(ads._InterAds->IsOnPrimaryLoaded());
  ASSERT_TRUE(native.IsOpenAdAvailable());

  ads.OnApplicationFocus(false);
  Frames(25.0, false);
  ads.OnApplicationFocus(true);
  ASSERT_TRUE(primary.PanelOpen());
  EXPECT_EQ(primary.PanelFormat(), services::AdFormat::Interstitial);
  // The return itself opened the advert, so no caller is waiting for an answer.
  EXPECT_FALSE(ads._CallBack);
  Frames(4.0);
  // The first advert must be gone, or the panel check after the second return would see it.
  primary.ClosePanel();
  Frames(2.0);

  ads.OnApplicationFocus(false);
  Frames(10.0, false);
  ads.OnApplicationFocus(true);
  ASSERT_TRUE(primary.PanelOpen());
  EXPECT_EQ(primary.PanelFormat(), services::AdFormat::AppOpen);
  // Frames for 16 s (4 + 2 + 10) have passed since the first return. A 30 s delay set then would
  // be down to about 14, so 30 shows that this return set it anew.
  const double heldBack = ads.other_t - engine::Clock::inst().RealTime();
  EXPECT_NEAR(heldBack, 30.0, 0.1);  // the long-absence rule waits 30 + 20 s from now
}

// An advert that finished loading within the first second is ready like any other.
TEST_F(Orchestrator, AdvertsLoadedInTheFirstSecondAreReady) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  ScriptedNetwork net;
  Start(&net, nullptr);
  Frames(0.3);
  for (auto& [handle, ad] : net.ads) {
    if (ad.format != services::AdFormat::Banner && ad.format != services::AdFormat::MediumRectangle)
      net.Loaded(handle);
  }
  ASSERT_LT(engine::Clock::inst().RealTime(), 1.0);
  EXPECT_TRUE(TarnUtilsAds::CanLookVideo());
  EXPECT_TRUE(TarnUtilsAds::_CanLookInter());
  EXPECT_TRUE(TarnUtilsAds::_CanLookInterVideo());
  scene.reset();  // the units go before their network
}

// A video the network cannot show (it dropped the loaded advert) answers false, tells the
// player, and leaves no callback pending to hold back the rule for a long absence.
TEST_F(Orchestrator, AVideoThatFailsToShowAnswersNotShownAndSaysSo) {
  struct Case {
    const char* name;
    services::AdFormat format;
    void (*request)(TarnUtilsAds::Action);
  };
  const Case cases[] = {
      {"rewarded video", services::AdFormat::Rewarded, &TarnUtilsAds::OnShowVideos},
      {"rewarded interstitial", services::AdFormat::RewardedInterstitial,
       &TarnUtilsAds::OnShowInterVideo},
  };
  const AdsLinks saved = AdsLinks::inst();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    scene = std::make_unique<engine::Scene>();
    engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
    int told = 0;
    AdsLinks::inst().VideoNotShown = [&told] { ++told; };
    services::LocalAdNetwork network{services::LocalAdSettings{}};
    network.SetBehaviour(c.format, {services::AdBehaviour::Outcome::Fill, 0.5, 1.0, 5.0});
    TarnUtilsAds& ads =
        scene->CreateObject("ads").AddComponent<TarnUtilsAds>(Services(&network, nullptr, &native));
    auto frames = [&](double seconds) {
      for (double t = 0; t < seconds - 1e-9; t += 0.05) {
        Step(0.05);
        native.Deliver();
        network.Update(0.05);
        scene->Frame();
      }
    };
    frames(3.0);  // loaded at about 0.6 s, dropped by the network a second later
    std::vector<bool> answers;
    c.request([&answers](bool ok) { answers.push_back(ok); });
    frames(0.5);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(ads._CallBack);
    EXPECT_FALSE(network.PanelOpen());
    scene.reset();
  }
  AdsLinks::inst() = saved;
}

// The frequency cap: no interstitial or app-open advert within the gap after another
// full-screen advert (requested, or on a return to the window), none on the very first
// launch; a video the player asks for still shows.
TEST_F(Orchestrator, AdvertsThePlayerDidNotAskForKeepTheirGap) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  native.SetAdNetwork(&primary);
  for (int i = 0; i < 70 * 63; ++i) engine::Clock::inst().OnTick();  // 70 s of game time
  auto start = [&](int launch) -> TarnUtilsAds& {
    AdsLinks::inst().LaunchCount = [launch] { return launch; };
    scene = std::make_unique<engine::Scene>();
    AdServices s = Services(&primary, nullptr, &native, &events);
    s.minGapSeconds = 60.0;
    s.quietFirstLaunch = true;
    return scene->CreateObject("ads").AddComponent<TarnUtilsAds>(std::move(s));
  };
  std::vector<bool> answers;
  auto interstitial = [&answers] {
    TarnUtilsAds::OnShowInterstitials([&answers](bool ok) { answers.push_back(ok); });
  };
  auto closeAfter = [&](double seconds) {
    Frames(seconds);
    primary.ClosePanel();
    Frames(1.5);  // the callback is delivered and the interstitial loads again
  };

  TarnUtilsAds& ads = start(5);
  native.ReLoadOpenAds();
  Frames(3.0);
  interstitial();
  ASSERT_TRUE(primary.PanelOpen());
  closeAfter(4.0);
  EXPECT_EQ(answers, std::vector<bool>{true});

  interstitial();  // at once after the first: none, and the caller goes on
  EXPECT_FALSE(primary.PanelOpen());
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  ads.OnApplicationFocus(false);
  Frames(25.0, false);
  ads.OnApplicationFocus(true);  // away 25 s, but the last advert was 30 s ago
  EXPECT_FALSE(primary.PanelOpen());

  Frames(30.0);
  interstitial();  // a minute after the first
  EXPECT_TRUE(primary.PanelOpen());
  closeAfter(4.0);
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));

  // The very first launch: nothing unasked, at any time; an asked-for video plays.
  start(1);
  native.ReLoadOpenAds();
  Frames(70.0);
  interstitial();
  EXPECT_FALSE(primary.PanelOpen());
  TarnUtilsAds::inst->OnApplicationFocus(false);
  Frames(25.0, false);
  TarnUtilsAds::inst->OnApplicationFocus(true);
  EXPECT_FALSE(primary.PanelOpen());
  ASSERT_TRUE(TarnUtilsAds::CanLookVideo());
  TarnUtilsAds::OnShowVideos([](bool) {});
  EXPECT_TRUE(primary.PanelOpen());
  EXPECT_EQ(primary.PanelFormat(), services::AdFormat::Rewarded);
  scene.reset();
}

// The consent reaches both networks when it is first known and again when the player changes
// it from the settings' privacy entry; with adverts off there is no form to open.
TEST_F(Orchestrator, AConsentChangedLaterReachesBothNetworks) {
  engine::SettingsStore::inst().SetString(services::ConsentForm::kStoreKey, "PERSONALIZED");
  ScriptedNetwork first, second;
  TarnUtilsAds& ads = Start(&first, &second);
  Frames(1.0);
  EXPECT_EQ(first.personalised, std::vector<bool>{true});
  EXPECT_EQ(second.personalised, std::vector<bool>{true});

  // What the settings' privacy entry asks of the adverts.
  ASSERT_TRUE(TarnUtilsAds::ChangeConsent());
  ASSERT_TRUE(consentForm->Open());
  consentForm->Decline();
  Frames(0.2);
  EXPECT_EQ(ads._IsChildAds, 1);
  EXPECT_EQ(first.personalised, (std::vector<bool>{true, false}));
  EXPECT_EQ(second.personalised, (std::vector<bool>{true, false}));
  EXPECT_EQ(engine::SettingsStore::inst().GetString(services::ConsentForm::kStoreKey),
            "NON_PERSONALIZED");
  scene.reset();

  scene = std::make_unique<engine::Scene>();
  AdServices off = Services(&first, &second, &native);
  off.enabled = false;
  scene->CreateObject("ads").AddComponent<TarnUtilsAds>(std::move(off));
  EXPECT_FALSE(TarnUtilsAds::ChangeConsent());
  EXPECT_FALSE(consentForm->Open());
  scene.reset();
}
