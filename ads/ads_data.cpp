/*
 * Fills the unit lists and keys of AdsData from the configuration and registers them with the
 * engine's per-context slots. Load() has to run before consent starts the networks, because
 * TarnUtilsAds hands the managers the lists as they stand when it builds them.
 */
#include "ads/ads_status.h"
#include "engine/config.h"
#include "engine/context.h"

namespace {

// Each context starts with no unit read from a configuration.
engine::ValueSlot<std::vector<std::string>> bannerSlot{AdsData::_BannerIDs};
engine::ValueSlot<std::vector<std::string>> bottomBannerSlot{AdsData::_BtmBannerIDs};
engine::ValueSlot<std::vector<std::string>> bigBannerSlot{AdsData::_BigBannerIDs};
engine::ValueSlot<std::vector<std::string>> video1Slot{AdsData::_VideoIDs1};
engine::ValueSlot<std::vector<std::string>> video2Slot{AdsData::_VideoIDs2};
engine::ValueSlot<std::vector<std::string>> interSlot{AdsData::_IntersIDs};
engine::ValueSlot<std::vector<std::string>> interVideoSlot{AdsData::_IntersVideoIDs};
engine::ValueSlot<std::vector<std::string>> secondBannerSlot{AdsData::_SecondBannerID};
engine::ValueSlot<std::string> secondKeySlot{AdsData::_SecondAppKey};
engine::ValueSlot<std::string> publisherSlot{AdsData::_PublisherId};

// A value that is no object, a missing key, a list that does not convert and an empty list all
// give the one-element fallback: "banner" set to [] yields {"local-banner-top"}. The result
// therefore has at least one id.
std::vector<std::string> IdList(const engine::Json& units, const char* key, const char* local) {
  std::vector<std::string> ids;
  if (units.is_object()) {
    auto it = units.find(key);
    if (it != units.end()) {
      if (auto list = engine::JsonAs<std::vector<std::string>>(*it)) ids = *list;
    }
  }
  // The local network fills any id; a unit with no configured id still exists.
  if (ids.empty()) ids.push_back(local);
  return ids;
}

}  // namespace

void AdsData::Load() {
  const engine::Config& config = engine::Config::inst();
  const engine::Json units = config.GetJson("ad_units");
  _BannerIDs = IdList(units, "banner", "local-banner-top");
  _BtmBannerIDs = IdList(units, "bottom_banner", "local-banner-bottom");
  _BigBannerIDs = IdList(units, "big_banner", "local-medium-rectangle");
  _VideoIDs1 = IdList(units, "video1", "local-video-1");
  _VideoIDs2 = IdList(units, "video2", "local-video-2");
  _IntersIDs = IdList(units, "interstitial", "local-interstitial");
  _IntersVideoIDs = IdList(units, "inter_video", "local-inter-video");
  // The list needs one entry, since BannerAds::BeginLoad() returns without loading when it has no
  // ids.
  _SecondBannerID = {""};
  _SecondAppKey = config.GetString("ad_app_key");
  _PublisherId = config.GetString("ad_publisher_id");
}
