// The local ad network answers as it is configured per format: fill after its load time, no
// fill, failure, an early expiry that makes a later show fail; a rewarded video pays only at
// its end, and a self-loading network loads its video again after each show.
#include "services/local_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::AdBehaviour;
using services::AdFormat;

// Keeps the network's answers as one ordered list of strings, so a test compares a whole sequence
// at once: an extra, missing or misplaced answer all fail. A failed load is recorded by its reason
// text rather than by a fixed word.
struct Log {
  std::vector<std::string> events;
  // The callbacks capture this Log by pointer, so it has to stay alive and unmoved while the
  // network can still call them.
  services::AdEvents Events() {
    services::AdEvents e;
    e.loaded = [this] { events.push_back("loaded"); };
    e.loadFailed = [this](std::string_view why) { events.push_back(std::string(why)); };
    e.opened = [this] { events.push_back("opened"); };
    e.showFailed = [this] { events.push_back("showFailed"); };
    e.rewarded = [this] { events.push_back("rewarded"); };
    e.closed = [this] { events.push_back("closed"); };
    return e;
  }
};

// Advances the network in steps of 0.1 s, as frames would. Ten additions of 0.1 give slightly less
// than 1.0, so without the 1e-9 margin Pass(network, 1.0) would run an eleventh step.
void Pass(services::LocalAdNetwork& network, double seconds) {
  for (double t = 0; t < seconds - 1e-9; t += 0.1) network.Update(0.1);
}

}  // namespace

TEST(LocalAdNetwork, EachFormatAnswersAsConfigured) {
  struct Case {
    const char* name;
    AdBehaviour behaviour;
    double wait;
    std::vector<std::string> expected;
  };
  // The first two cases stand on either side of a 2.0 s load: 19 steps leave the list empty, 21
  // steps give "loaded". They stay a step away from 2.0 because summed tenths do not hit it
  // exactly.
  const Case cases[] = {
      {"fills after its load", {AdBehaviour::Outcome::Fill, 2.0, 0.0, 1.0}, 1.9, {}},
      {"fills", {AdBehaviour::Outcome::Fill, 2.0, 0.0, 1.0}, 2.1, {"loaded"}},
      {"no fill", {AdBehaviour::Outcome::NoFill, 0.5, 0.0, 1.0}, 1.0, {"no fill"}},
      {"fails", {AdBehaviour::Outcome::Fail, 0.5, 0.0, 1.0}, 1.0, {"network error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services::LocalAdNetwork network{services::LocalAdSettings{}};
    network.SetBehaviour(AdFormat::Interstitial, c.behaviour);
    Log log;
    network.Load(AdFormat::Interstitial, "id", log.Events());
    Pass(network, c.wait);
    EXPECT_EQ(log.events, c.expected);
  }
}

TEST(LocalAdNetwork, AnAdvertThatExpiredEarlyFailsToShow) {
  services::LocalAdNetwork network{services::LocalAdSettings{}};
  // Loads in 0.1 s and expires after 3.0 s. The checks at 1.0 s and 4.0 s fall well before and
  // well after the expiry.
  network.SetBehaviour(AdFormat::Rewarded, {AdBehaviour::Outcome::Fill, 0.1, 3.0, 5.0});
  Log log;
  const services::AdHandle ad = network.Load(AdFormat::Rewarded, "id", log.Events());
  Pass(network, 1.0);
  EXPECT_TRUE(network.IsReady(ad));
  Pass(network, 3.0);
  EXPECT_FALSE(network.IsReady(ad));
  network.Show(ad);
  EXPECT_FALSE(network.PanelOpen());
  // "loaded" stays in the list: expiry itself reports nothing, and the test hears of it only
  // through the failed show.
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "showFailed"}));
}

TEST(LocalAdNetwork, AVideoPaysAtItsEndAndASelfLoadingNetworkLoadsTheNextOne) {
  services::LocalAdSettings settings;
  settings.reloadsItself = true;
  services::LocalAdNetwork network(settings);
  network.SetBehaviour(AdFormat::Rewarded, {AdBehaviour::Outcome::Fill, 0.5, 0.0, 4.0});
  Log log;
  const services::AdHandle ad = network.Load(AdFormat::Rewarded, "", log.Events());
  Pass(network, 1.0);
  network.Show(ad);
  ASSERT_TRUE(network.PanelOpen());
  EXPECT_TRUE(network.CanClose());  // a video may be left at any time, without its reward
  network.SetFocus(false);
  Pass(network, 10.0);  // stands still while the window is away
  network.SetFocus(true);
  // The video lasts 4.0 s. The ten seconds without focus count for nothing, so 3.9 s bring no
  // reward and the next 0.2 s, 4.1 in all, do.
  Pass(network, 3.9);
  EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opened"}));
  Pass(network, 0.2);
  network.ClosePanel();
  Pass(network, 1.0);
  // The second "loaded" comes without another Load call: the 1.0 s after closing covers the 0.5 s
  // load, and the answer goes to the callbacks given the first time.
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"loaded", "opened", "rewarded", "closed", "loaded"}));
}

TEST(LocalAdNetwork, BehaviourComesFromTheConfigurationPerFormat) {
  const auto json = engine::ParseJson(
      R"({"rewarded": {"outcome": "no_fill", "load_seconds": 4},
          "interstitial": {"outcome": "fail", "expire_seconds": 9, "watch_seconds": "x"}})");
  ASSERT_TRUE(json);
  const auto settings = services::LocalAdSettings::FromJson("primary", *json);
  const AdBehaviour& video = settings.formats[static_cast<int>(AdFormat::Rewarded)];
  const AdBehaviour& inter = settings.formats[static_cast<int>(AdFormat::Interstitial)];
  EXPECT_EQ(video.outcome, AdBehaviour::Outcome::NoFill);
  EXPECT_EQ(video.loadSeconds, 4.0);
  EXPECT_EQ(inter.outcome, AdBehaviour::Outcome::Fail);
  EXPECT_EQ(inter.expireSeconds, 9.0);
  // The text "x" is no number, so the watch time keeps its default while the valid fields beside
  // it are still taken.
  EXPECT_EQ(inter.watchSeconds, services::LocalAdSettings::Defaults()[2].watchSeconds);
}
