#include "ads/ad_units.h"

#include <algorithm>

#include "engine/clock.h"

namespace TarnCommon {
namespace {

constexpr double kExpirySeconds = 3000.0;
// The interstitial watchdog: Show() sets 2000, every update takes 16; an advert that gave no
// sign while the value before an update was in (16, 1015] counts as shown (the 63rd update).
constexpr int kWatchdogStart = 2000;
constexpr int kWatchdogStep = 16;
constexpr int kWatchdogLow = 16;
constexpr int kWatchdogHigh = 1015;

services::AdFormat BannerFormat(AdSize size) {
  return size == AdSize::MediumRectangle ? services::AdFormat::MediumRectangle
                                         : services::AdFormat::Banner;
}

services::AdEdge Edge(int pos) {
  return pos == 0 ? services::AdEdge::Top : services::AdEdge::Bottom;
}

// The watchdog step shared by both interstitials; answers whether the advert counts as shown.
bool WatchdogFires(int& openTouchTime, int baseResult) {
  // The value before the step is tested: 2000 - 61 * 16 = 1024 on the 62nd update is still too
  // high, and 1008 on the 63rd fires. An unarmed counter starts at -1 and stays under the window.
  // A base result other than -1 wins over the watchdog.
  const int before = openTouchTime;
  openTouchTime -= kWatchdogStep;
  return baseResult == -1 && before > kWatchdogLow && before <= kWatchdogHigh;
}

}  // namespace

// ---- IAds

IAds::IAds(services::AdNetwork& network, std::vector<std::string> ids)
    : _IDs(std::move(ids)), network_(network) {}

IAds::~IAds() = default;

int IAds::Update() {
  int result = -1;
  if (_Status == ADS_STATUS::SHOW) {
    _Status = ADS_STATUS::NONE;
    result = 1;
  } else if (_Status == ADS_STATUS::CLOSE) {
    _Status = ADS_STATUS::NONE;
    result = 0;
  }
  // The countdown starts at 0, which is not below 0, so the first update only lowers it and a
  // later one loads. It goes on falling while an advert is loaded, so a unit emptied after a long
  // wait reloads at once.
  if (_LastTime < 0.0f && _Status == ADS_STATUS::NONE) {
    _LastTime = RefashTime();
    BeginLoad(true);
    _Status = ADS_STATUS::LOAD;
  }
  _LastTime -= FrameSeconds();
  return result;
}

// With two ids, a failure at index 0 loads index 1, and a failure there makes the index 2 and
// calls OutOfIds. An empty list gets there on its first failure.
void IAds::NextId() {
  ++_IdIndex;
  if (_IdIndex < static_cast<int>(_IDs.size())) {
    Load();
  } else {
    OutOfIds();
  }
}

const std::string& IAds::CurrentId() const {
  static const std::string kNone;
  return _IdIndex >= 0 && _IdIndex < static_cast<int>(_IDs.size()) ? _IDs[_IdIndex] : kNone;
}

void IAds::Forget(services::AdHandle& ad) {
  if (ad != 0) network_.Destroy(ad);
  ad = 0;
}

// A stamp above 0 means "ready": an advert loaded within the first second stamps 1, not 0.
int IAds::SecondsSinceStart() {
  return std::max(1, static_cast<int>(engine::Clock::inst().RealTime()));
}

int IAds::GameSeconds() {
  return std::max(1, static_cast<int>(engine::Clock::inst().GameTime()));
}

float IAds::FrameSeconds() {
  // Real time: adverts keep loading and report while the game is paused.
  return static_cast<float>(engine::Clock::inst().UnscaledDeltaTime());
}

// ---- Banners

BannerAds::BannerAds(services::AdNetwork& network, std::vector<std::string> ids, int pos,
                     AdSize size)
    : IAds(network, std::move(ids)), _Pos(pos), _AdSize(size) {}

BannerAds::~BannerAds() {
  Forget(bannerView_);
}

void BannerAds::BeginLoad(bool onlyLoad) {
  // A call with onlyLoad false is a request to be seen. The wish is stored before any early
  // return, so a banner still loading shows itself from its loaded handler.
  if (!onlyLoad) _NeedOpen = true;
  if (_IDs.empty() || _Status == ADS_STATUS::LOAD) return;
  if (_Status == ADS_STATUS::NONE) {
    _IdIndex = 0;
    Load();
  } else if (!onlyLoad) {
    Show();
  }
}

void BannerAds::Load() {
  _Status = ADS_STATUS::LOAD;
  Forget(bannerView_);
  services::AdEvents events;
  events.loaded = [this] {
    _Status = ADS_STATUS::DONE;
    if (_NeedOpen) {
      Show();
    } else {
      Hide();
    }
  };
  events.loadFailed = [this](std::string_view) { NextId(); };
  bannerView_ = network_.Load(BannerFormat(_AdSize), CurrentId(), std::move(events));
  network_.SetEdge(bannerView_, Edge(_Pos));
}

void BannerAds::Show() {
  if (bannerView_ == 0) return;
  // SetPos only stores the new edge, so it is applied here and after a load; a visible banner
  // moves at its next Show or Load.
  network_.SetEdge(bannerView_, Edge(_Pos));
  network_.Show(bannerView_);
}

void BannerAds::Hide() {
  if (bannerView_ != 0) network_.Hide(bannerView_);
  // Cleared even without a handle, so a banner whose load is still running stays hidden when it
  // arrives.
  _NeedOpen = false;
}

void BannerAds::Destroy() {
  Forget(bannerView_);
  _Status = ADS_STATUS::NONE;
}

void SecondBannerAds::Hide() {
  BannerAds::Hide();
}

void SecondBannerAds::OnlyShow() {
  if (_NeedOpen && bannerView_ != 0) network_.Show(bannerView_);
}

void SecondBannerAds::OnlyHide() {
  if (_NeedOpen && bannerView_ != 0) network_.Hide(bannerView_);
}

// ---- Primary interstitial

InterstitialAds::~InterstitialAds() {
  Forget(interstitial_);
}

void InterstitialAds::BeginLoad(bool /*onlyLoad*/) {
  if (_Status != ADS_STATUS::NONE) return;
  _NeedOpen = true;
  _IdIndex = 0;
  Load();
}

void InterstitialAds::Load() {
  Forget(interstitial_);
  services::AdEvents events;
  events.loaded = [this] {
    _Status = ADS_STATUS::DONE;
    _CanLookTime = SecondsSinceStart();
  };
  events.loadFailed = [this](std::string_view) { NextId(); };
  // Opening, closing and a failed show all end in SHOW, which Update reports as 1. Setting the
  // counter to -1 disarms the watchdog, since the event has done its work.
  auto shown = [this] {
    _Status = ADS_STATUS::SHOW;
    _OpenTouchTime = -1;
    _CanLookTime = -1;
  };
  events.opened = shown;
  events.closed = shown;
  events.showFailed = shown;
  interstitial_ = network_.Load(services::AdFormat::Interstitial, CurrentId(), std::move(events));
}

void InterstitialAds::Show() {
  // Armed before the network is called: a handler run inside that call would otherwise have its -1
  // overwritten.
  _OpenTouchTime = kWatchdogStart;
  _CanLookTime = -1;
  if (interstitial_ != 0) network_.Show(interstitial_);
}

int InterstitialAds::Update() {
  int result = IAds::Update();
  if (WatchdogFires(_OpenTouchTime, result)) {
    SetNone();
    result = 1;
  }
  CleanAds(false);
  return result;
}

void InterstitialAds::SetNone() {
  _Status = ADS_STATUS::NONE;
  _OpenTouchTime = -1;
  _CanLookTime = -1;
}

void InterstitialAds::CleanAds(bool isHandle) {
  // A stamp of 100 is kept at second 3100, where the age is exactly 3000, and dropped at 3101. The
  // handle itself is released by the next Load.
  const bool old = _Status == ADS_STATUS::DONE && _CanLookTime > 0 &&
                   SecondsSinceStart() - _CanLookTime > kExpirySeconds;
  if (isHandle || old) {
    _Status = ADS_STATUS::NONE;
    _CanLookTime = -1;
    _OpenTouchTime = -1;
  }
}

// ---- Secondary interstitial

SecondInterstitialAds::~SecondInterstitialAds() {
  Forget(ad_);
}

void SecondInterstitialAds::BeginLoad(bool /*onlyLoad*/) {
  if (_Status != ADS_STATUS::NONE) return;
  _NeedOpen = true;
  _IdIndex = 0;
  Load();
}

void SecondInterstitialAds::Load() {
  Forget(ad_);
  services::AdEvents events;
  events.loaded = [this] { _Status = ADS_STATUS::DONE; };
  events.loadFailed = [this](std::string_view) { NextId(); };
  auto shown = [this] {
    _Status = ADS_STATUS::SHOW;
    _OpenTouchTime = -1;
  };
  events.opened = shown;
  events.closed = shown;
  events.showFailed = shown;
  ad_ = network_.Load(services::AdFormat::Interstitial, CurrentId(), std::move(events));
}

void SecondInterstitialAds::Show() {
  _OpenTouchTime = kWatchdogStart;
  if (ad_ != 0) network_.Show(ad_);
}

int SecondInterstitialAds::Update() {
  int result = IAds::Update();
  if (WatchdogFires(_OpenTouchTime, result)) {
    _Status = ADS_STATUS::NONE;
    _OpenTouchTime = -1;
    result = 1;
  }
  return result;
}

bool SecondInterstitialAds::IsLoaded() const {
  return ad_ != 0 && network_.IsReady(ad_);
}

// ---- Rewarded kinds

RewardedAds::RewardedAds(services::AdNetwork& network, std::vector<std::string> ids,
                         services::AdFormat format)
    : IAds(network, std::move(ids)), format_(format) {}

RewardedAds::~RewardedAds() {
  Forget(rewardedAd_);
  Forget(onScreen_);
}

void RewardedAds::BeginLoad(bool /*onlyLoad*/) {
  if (_Status != ADS_STATUS::NONE) return;
  _NeedOpen = true;
  _IdIndex = 0;
  Load();
}

void RewardedAds::Load() {
  // The advert on screen stays with the network until it is closed (its reward may follow).
  Forget(rewardedAd_);
  rewardedAd_ = network_.Load(format_, CurrentId(), Events());
}

services::AdEvents RewardedAds::Events() {
  services::AdEvents events;
  events.loaded = [this] {
    _Status = ADS_STATUS::DONE;
    _CanLookVideoTime = SecondsSinceStart();
  };
  events.loadFailed = [this](std::string_view) { NextId(); };
  events.opened = [this] {
    _Status = ADS_STATUS::NONE;
    _CanLookVideoTime = -1;
  };
  events.showFailed = [this] { OnShowFailed(); };
  // The network counts the impression when the video starts; only the reward (the video
  // watched to the end) pays.
  events.rewarded = [this] { OnReward(onScreen_); };
  events.closed = [this] { OnShownGone(onScreen_); };
  return events;
}

// Needs an advert on screen and pays once: Show clears paid_, so a repeated reward for the same
// video is ignored.
void RewardedAds::OnReward(services::AdHandle shown) {
  if (shown == 0 || paid_) return;
  paid_ = true;
  _Status = ADS_STATUS::SHOW;
}

void RewardedAds::OnShowFailed() {
  _CanLookVideoTime = -1;
  if (onScreen_ == 0) {
    _Status = ADS_STATUS::NONE;
    return;
  }
  // The advert the player asked for did not come: reported as 0 on the next update, so the
  // request is answered.
  _Status = ADS_STATUS::CLOSE;
  _ShowFailed = true;
  Release(onScreen_);
}

void RewardedAds::Release(services::AdHandle shown) {
  OnShownGone(shown);
}

bool RewardedAds::TakeShowFailed() {
  const bool failed = _ShowFailed;
  _ShowFailed = false;
  return failed;
}

void RewardedAds::OnShownGone(services::AdHandle shown) {
  if (shown != 0 && shown == onScreen_) {
    // Forgotten after the close has been handled: the network's handler is running now.
    onScreen_ = 0;
    network_.Destroy(shown);
  }
}

void RewardedAds::Show() {
  if (rewardedAd_ == 0) return;
  // The handle moves to onScreen_, which leaves rewardedAd_ free for a reload. An earlier advert
  // still held there is released first, or its handle would be lost. The handlers read onScreen_
  // and paid_, so both are set before the network call.
  Forget(onScreen_);
  onScreen_ = rewardedAd_;
  rewardedAd_ = 0;
  paid_ = false;
  network_.Show(onScreen_);
}

int RewardedAds::Update() {
  CleanAds(false);
  return IAds::Update();
}

void RewardedAds::CleanAds(bool isHandle) {
  const bool old = _Status == ADS_STATUS::DONE && _CanLookVideoTime > 0 &&
                   SecondsSinceStart() - _CanLookVideoTime > kExpirySeconds;
  if (isHandle || old) {
    _Status = ADS_STATUS::NONE;
    _CanLookVideoTime = -1;
  }
}

// ---- Primary rewarded interstitial

void InterstitialVideoAds::Load() {
  Forget(rewardedAd_);
  if (CurrentId().empty()) return;
  rewardedAd_ = network_.Load(format_, CurrentId(), Events());
}

services::AdEvents InterstitialVideoAds::Events() {
  services::AdEvents events = RewardedAds::Events();
  // Closed without the reward reports 0; a paid one has reported 1 already.
  events.closed = [this] {
    const services::AdHandle shown = onScreen_;
    if (shown != 0 && !paid_ && _Status != ADS_STATUS::SHOW) _Status = ADS_STATUS::CLOSE;
    OnShownGone(shown);
  };
  return events;
}

// ---- Secondary rewarded video

void SecondVideoAds::Load() {
  // The network loads its video by itself once subscribed; a ready one is taken at once.
  if (rewardedAd_ == 0 && onScreen_ == 0) rewardedAd_ = network_.Load(format_, "", Events());
  // During a show the one handle sits in onScreen_ and rewardedAd_ is 0, so nothing is marked
  // ready here until the close hands it back.
  if (rewardedAd_ != 0 && network_.IsReady(rewardedAd_)) {
    _Status = ADS_STATUS::DONE;
    _CanLookVideoTime = GameSeconds();
  }
}

services::AdEvents SecondVideoAds::Events() {
  services::AdEvents events = RewardedAds::Events();
  events.loaded = [this] {
    _Status = ADS_STATUS::DONE;
    _CanLookVideoTime = GameSeconds();
  };
  // The same advert handle loads again after each show: it stays subscribed.
  events.closed = [this] { Release(onScreen_); };
  return events;
}

void SecondVideoAds::Release(services::AdHandle shown) {
  if (shown != 0 && shown == onScreen_ && rewardedAd_ == 0) rewardedAd_ = onScreen_;
  if (shown == onScreen_) onScreen_ = 0;
}

}  // namespace TarnCommon
