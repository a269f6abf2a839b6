#include "ads/ads_links.h"

#include "engine/context.h"

AdsLinks AdsLinks::Defaults() {
  AdsLinks links;
  links.LaunchCount = [] { return 0; };
  links.VideoNotShown = [] {};
  return links;
}

AdsLinks& AdsLinks::inst() {
  static AdsLinks links = Defaults();
  return links;
}

namespace {

// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<AdsLinks> linksSlot{AdsLinks::inst()};

}  // namespace
