#pragma once
// Ad managers: each pairs the primary network's unit of one kind with the secondary
// network's unit of the same kind (when there is one) and answers for the pair: what is
// ready, which one to show and what result to report.
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_units.h"

namespace TarnCommon {

class BannerMgr {
 public:
  BannerMgr(services::AdNetwork& primary, int pos, AdSize size, std::vector<std::string> ids,
            bool isShow);
  // The secondary banner; only for the bottom edge.
  void InitSecond(services::AdNetwork& secondary, int pos, AdSize size,
                  std::vector<std::string> ids, bool isShow);
  void Update();
  void BeginLoad();
  void HideAds();
  void SetPos(bool top) { _PrimaryAds->SetPos(top ? 0 : 1); }

  std::unique_ptr<BannerAds> _PrimaryAds;
  std::unique_ptr<SecondBannerAds> _SecondAds;
};

class InterstitialMgr {
 public:
  InterstitialMgr(services::AdNetwork& primary, std::vector<std::string> ids);
  void InitSecond(services::AdNetwork& secondary, std::vector<std::string> ids);
  int Update();
  bool _CanLookTime() const { return _PrimaryAds->_CanLookTime > 0; }
  bool IsLoaded();
  bool IsOnPrimaryLoaded();
  void Show();
  void CleanAds() { _PrimaryAds->CleanAds(true); }

  std::vector<std::string> _IntersIDs;
  std::unique_ptr<InterstitialAds> _PrimaryAds;
  std::unique_ptr<SecondInterstitialAds> _SecondAds;
};

class InterstitialVideoMgr {
 public:
  InterstitialVideoMgr(services::AdNetwork& primary, std::vector<std::string> ids);
  int Update() { return _PrimaryAds->Update(); }
  bool _CanLookVideo() const { return _PrimaryAds->_CanLookVideoTime > 0; }
  bool IsLoaded() const { return _CanLookVideo(); }
  void Show();
  void CleanAds() { _PrimaryAds->CleanAds(true); }
  // Whether the 0 just reported was an advert that failed to show.
  bool TakeShowFailed() { return _PrimaryAds->TakeShowFailed(); }

  std::unique_ptr<InterstitialVideoAds> _PrimaryAds;
};

class VideoMgr {
 public:
  VideoMgr(services::AdNetwork& primary, std::vector<std::string> ids);
  void InitSecond(services::AdNetwork& secondary);
  int Update();
  // The stamp of the video that would be shown: the primary's when ready, else the
  // secondary's when there is one, else the primary's (-1).
  int _CanLookVideoTime() const;
  void Show();
  void CleanAds() { _PrimaryAds->CleanAds(true); }
  // Whether the 0 just reported was a video that failed to show.
  bool TakeShowFailed() {
    const bool primary = _PrimaryAds->TakeShowFailed();
    const bool second = _SecondAds && _SecondAds->TakeShowFailed();
    return primary || second;
  }

  std::unique_ptr<VideoAds> _PrimaryAds;
  std::unique_ptr<SecondVideoAds> _SecondAds;
};

}  // namespace TarnCommon
