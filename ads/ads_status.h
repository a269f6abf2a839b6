#pragma once
// The state of one ad unit, and the settings that name the units of the two networks.
#include <string>
#include <vector>

namespace TarnCommon {

enum class ADS_STATUS {
  NONE = 0,   // nothing loaded
  LOAD = 1,   // loading
  DONE = 2,   // loaded and ready
  SHOW = 3,   // shown with success, reported as 1 on the next update
  CLOSE = 4,  // closed without success, reported as 0 on the next update
};

}  // namespace TarnCommon

// The ad unit ids, one list per unit (settings of the ad accounts, read from the configuration).
struct AdsData {
  static inline std::vector<std::string> _BannerIDs;
  static inline std::vector<std::string> _BtmBannerIDs;
  static inline std::vector<std::string> _BigBannerIDs;
  static inline std::vector<std::string> _VideoIDs1;
  static inline std::vector<std::string> _VideoIDs2;
  static inline std::vector<std::string> _IntersIDs;
  static inline std::vector<std::string> _IntersVideoIDs;
  // The secondary network's banner is named by that network's own configuration.
  static inline std::vector<std::string> _SecondBannerID = {""};
  // The secondary network's app key and the primary network's publisher id.
  static inline std::string _SecondAppKey;
  static inline std::string _PublisherId;

  // Reads the lists from the configuration key "ad_units" ({"banner": [..], "bottom_banner":
  // [..], "big_banner": [..], "video1": [..], "video2": [..], "interstitial": [..],
  // "inter_video": [..]}) and "ad_app_key", "ad_publisher_id". A missing list gets one
  // placeholder id of the local network, so that every unit exists on a desktop.
  static void Load();
};
