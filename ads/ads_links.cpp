#include "ads/ads_links.h"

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
