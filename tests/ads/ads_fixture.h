#pragma once
// Helpers of the advert tests: a scripted network whose events the test fires by hand, and a
// frame step that moves the engine clock as the loop does.
#include <map>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "services/ad_network.h"

namespace adstest {

// Records every request; an advert answers only when the test says so.
class ScriptedNetwork final : public services::AdNetwork {
 public:
  struct Ad {
    services::AdFormat format;
    std::string unitId;
    services::AdEvents events;
    bool ready = false;
    bool visible = false;
    bool shown = false;
  };

  services::AdHandle Load(services::AdFormat format, const std::string& unitId,
                          services::AdEvents events) override {
    const services::AdHandle h = next_++;
    ads[h] = Ad{format, unitId, std::move(events)};
    loads.push_back(unitId);
    return h;
  }
  bool IsReady(services::AdHandle ad) const override {
    auto it = ads.find(ad);
    return it != ads.end() && it->second.ready;
  }
  bool Show(services::AdHandle ad) override {
    auto it = ads.find(ad);
    if (it == ads.end()) return false;
    it->second.visible = true;
    it->second.shown = true;
    return true;
  }
  void Hide(services::AdHandle ad) override {
    if (auto it = ads.find(ad); it != ads.end()) it->second.visible = false;
  }
  void SetEdge(services::AdHandle, services::AdEdge) override {}
  void Destroy(services::AdHandle ad) override { ads.erase(ad); }
  void Update(double) override {}
  void SetPersonalised(bool on) override { personalised.push_back(on); }

  // The newest advert (0 when none).
  services::AdHandle Last() const { return ads.empty() ? 0 : ads.rbegin()->first; }
  void Loaded(services::AdHandle ad) {
    Ad& a = ads.at(ad);
    a.ready = true;
    if (auto f = a.events.loaded) f();
  }
  void Failed(services::AdHandle ad) {
    auto f = ads.at(ad).events.loadFailed;
    if (f) f("no fill");
  }
  // Fires one of the other events of an advert that still exists.
  template <class Member>
  void Fire(services::AdHandle ad, Member member) {
    auto it = ads.find(ad);
    if (it == ads.end()) return;
    auto f = it->second.events.*member;
    if (f) f();
  }

  std::map<services::AdHandle, Ad> ads;
  std::vector<std::string> loads;
  std::vector<bool> personalised;  // each consent the network was told, in order

 private:
  services::AdHandle next_ = 1;
};

// One drawn frame of `seconds` of real time (time scale 1 unless changed).
inline void Step(double seconds) {
  engine::Clock::inst().BeginFrame(seconds);
}

}  // namespace adstest
