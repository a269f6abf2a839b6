#pragma once
// Ad units: each wraps one kind of advert of one network, keeps it loaded by itself (loads,
// tries its ids in turn, reloads after its refresh time, drops old adverts) and turns the
// network's events into a small state that its manager polls once per frame.
//
// Times: the refresh countdown runs on the real duration of each drawn frame; the load stamps
// are whole seconds since start (real time; the secondary video takes the game time).
#include <string>
#include <vector>

#include "ads/ads_status.h"
#include "services/ad_network.h"

namespace TarnCommon {

enum class AdSize { Adaptive, Standard, MediumRectangle };

class IAds {
 public:
  IAds(services::AdNetwork& network, std::vector<std::string> ids);
  virtual ~IAds();
  IAds(const IAds&) = delete;
  IAds& operator=(const IAds&) = delete;

  std::vector<std::string> _IDs;
  int _IdIndex = 0;
  ADS_STATUS _Status = ADS_STATUS::NONE;
  float _LastTime = 0.0f;  // seconds to the next load attempt
  bool _NeedOpen = false;

  // Seconds between load attempts.
  virtual float RefashTime() const { return 15.0f; }
  virtual void BeginLoad(bool onlyLoad) = 0;
  virtual void Destroy() {}
  // The base cycle: reports SHOW as 1 and CLOSE as 0 (back to NONE), -1 otherwise; starts a
  // load when the countdown has run out with nothing loaded. Once per drawn frame.
  virtual int Update();
  virtual void Hide() {}
  virtual void Show() {}

 protected:
  // Loads the id at _IdIndex.
  virtual void Load() = 0;
  // After a failed load: the next id at once, or back to NONE after the last.
  void NextId();
  // Called by NextId after the last id.
  virtual void OutOfIds() { _Status = ADS_STATUS::NONE; }
  const std::string& CurrentId() const;
  // Forgets an advert of the network (0: nothing).
  void Forget(services::AdHandle& ad);

  static int SecondsSinceStart();
  static int GameSeconds();
  static float FrameSeconds();

  services::AdNetwork& network_;
};

class BannerAds : public IAds {
 public:
  BannerAds(services::AdNetwork& network, std::vector<std::string> ids, int pos, AdSize size);
  ~BannerAds() override;
  int _Pos;  // 0 top, 1 bottom
  AdSize _AdSize;

  void BeginLoad(bool onlyLoad) override;
  void Destroy() override;
  void Hide() override;
  void Show() override;
  void SetPos(int pos) { _Pos = pos; }
  bool HasBanner() const { return bannerView_ != 0; }

 protected:
  void Load() override;
  void OutOfIds() override { Destroy(); }
  services::AdHandle bannerView_ = 0;
};

// The secondary network's bottom banner.
class SecondBannerAds final : public BannerAds {
 public:
  using BannerAds::BannerAds;
  void Hide() override;
  // Shows or hides without changing _NeedOpen, and only while it is wanted.
  void OnlyShow();
  void OnlyHide();
};

class InterstitialAds final : public IAds {
 public:
  using IAds::IAds;
  ~InterstitialAds() override;
  int _OpenTouchTime = -1;
  int _CanLookTime = -1;

  void BeginLoad(bool onlyLoad) override;
  int Update() override;
  void Show() override;
  // Back to NONE with both counters at -1.
  void SetNone();
  // Drops an advert loaded more than 3000 s ago (unconditionally with isHandle).
  void CleanAds(bool isHandle);

 protected:
  void Load() override;

 private:
  services::AdHandle interstitial_ = 0;
};

class SecondInterstitialAds final : public IAds {
 public:
  using IAds::IAds;
  ~SecondInterstitialAds() override;
  int _OpenTouchTime = -1;

  void BeginLoad(bool onlyLoad) override;
  int Update() override;
  void Show() override;
  bool IsLoaded() const;

 protected:
  void Load() override;

 private:
  services::AdHandle ad_ = 0;
};

// The rewarded kinds: primary video, primary rewarded interstitial, secondary video.
class RewardedAds : public IAds {
 public:
  RewardedAds(services::AdNetwork& network, std::vector<std::string> ids,
              services::AdFormat format);
  ~RewardedAds() override;
  int _CanLookVideoTime = -1;

  float RefashTime() const override { return 20.0f; }
  void BeginLoad(bool onlyLoad) override;
  int Update() override;
  void Show() override;
  // Drops an advert loaded more than 3000 s ago (unconditionally with isHandle).
  void CleanAds(bool isHandle);
  // Whether the last result (0) was an advert that failed to show; asking clears it.
  bool TakeShowFailed();

 protected:
  void Load() override;
  virtual services::AdEvents Events();
  // The network could not show the advert: reports 0 when one was on its way to the screen.
  void OnShowFailed();
  // The shown advert is done with (closed or failed to show).
  virtual void Release(services::AdHandle shown);
  // One shown advert pays once, however often the network reports its end.
  void OnReward(services::AdHandle shown);
  void OnShownGone(services::AdHandle shown);

  services::AdFormat format_;
  services::AdHandle rewardedAd_ = 0;  // loaded, not yet shown
  services::AdHandle onScreen_ = 0;    // shown; kept while a reload runs
  bool paid_ = false;                  // the advert on screen has paid
  bool _ShowFailed = false;            // the last 0 reported a failed show
};

class VideoAds final : public RewardedAds {
 public:
  VideoAds(services::AdNetwork& network, std::vector<std::string> ids)
      : RewardedAds(network, std::move(ids), services::AdFormat::Rewarded) {}
};

class InterstitialVideoAds final : public RewardedAds {
 public:
  InterstitialVideoAds(services::AdNetwork& network, std::vector<std::string> ids)
      : RewardedAds(network, std::move(ids), services::AdFormat::RewardedInterstitial) {}

 protected:
  void Load() override;
  services::AdEvents Events() override;
};

class SecondVideoAds final : public RewardedAds {
 public:
  explicit SecondVideoAds(services::AdNetwork& network)
      : RewardedAds(network, {}, services::AdFormat::Rewarded) {}
  int Update() override { return IAds::Update(); }

 protected:
  void Load() override;
  services::AdEvents Events() override;
  // The network's one video loads again by itself: kept, not destroyed.
  void Release(services::AdHandle shown) override;
};

}  // namespace TarnCommon
