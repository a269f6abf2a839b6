/*
 * Pairs the units of two networks and answers for both, asking the primary first. The constructor
 * builds the primary unit; InitSecond may add the secondary later, so its pointer is tested before
 * use. The owner polls Update once per frame: an interstitial or video manager passes on a unit's
 * result, or -1 when there is nothing to report, while the banner manager decides which of its two
 * banners is visible.
 */
#include "ads/ad_managers.h"

namespace TarnCommon {

BannerMgr::BannerMgr(services::AdNetwork& primary, int pos, AdSize size,
                     std::vector<std::string> ids, bool isShow)
    : _PrimaryAds(std::make_unique<BannerAds>(primary, std::move(ids), pos, size)) {
  _PrimaryAds->_NeedOpen = isShow;
}

void BannerMgr::InitSecond(services::AdNetwork& secondary, int pos, AdSize size,
                           std::vector<std::string> ids, bool isShow) {
  // The test reads the primary's own position, not pos, so a top banner stays without a secondary
  // even when the bottom is passed.
  if (_PrimaryAds->_Pos != 1) return;
  _SecondAds = std::make_unique<SecondBannerAds>(secondary, std::move(ids), pos, size);
  _SecondAds->_NeedOpen = isShow;
}

void BannerMgr::Update() {
  _PrimaryAds->Update();
  if (!_SecondAds) return;
  _SecondAds->Update();
  // The secondary banner fills in only while the primary has nothing.
  if (_PrimaryAds->_Status == ADS_STATUS::DONE) {
    // OnlyHide leaves _NeedOpen set, so OnlyShow can bring the banner back as soon as the primary
    // leaves DONE.
    _SecondAds->OnlyHide();
  } else {
    _SecondAds->OnlyShow();
  }
}

void BannerMgr::BeginLoad() {
  _PrimaryAds->BeginLoad(false);
  if (_SecondAds) _SecondAds->BeginLoad(false);
}

void BannerMgr::HideAds() {
  _PrimaryAds->Hide();
  if (_SecondAds) _SecondAds->Hide();
}

// The copy into _IntersIDs runs before the move because that member is declared first in the
// class; reordering the members would copy a moved-from list.
InterstitialMgr::InterstitialMgr(services::AdNetwork& primary, std::vector<std::string> ids)
    : _IntersIDs(ids), _PrimaryAds(std::make_unique<InterstitialAds>(primary, std::move(ids))) {}

void InterstitialMgr::InitSecond(services::AdNetwork& secondary, std::vector<std::string> ids) {
  _SecondAds = std::make_unique<SecondInterstitialAds>(secondary, std::move(ids));
}

int InterstitialMgr::Update() {
  const int primary = _PrimaryAds->Update();
  // A primary result ends the call, so the secondary is not polled this frame and keeps its own
  // result for the next update.
  if (primary != -1) return primary;
  return _SecondAds ? _SecondAds->Update() : -1;
}

bool InterstitialMgr::IsLoaded() {
  _PrimaryAds->CleanAds(false);
  return _PrimaryAds->_Status == ADS_STATUS::DONE || (_SecondAds && _SecondAds->IsLoaded());
}

bool InterstitialMgr::IsOnPrimaryLoaded() {
  _PrimaryAds->CleanAds(false);
  return _PrimaryAds->_Status == ADS_STATUS::DONE;
}

void InterstitialMgr::Show() {
  _PrimaryAds->CleanAds(false);
  if (_PrimaryAds->_Status == ADS_STATUS::DONE) {
    _PrimaryAds->Show();
  } else if (_SecondAds && _SecondAds->IsLoaded()) {
    _SecondAds->Show();
  }
}

InterstitialVideoMgr::InterstitialVideoMgr(services::AdNetwork& primary,
                                           std::vector<std::string> ids)
    : _PrimaryAds(std::make_unique<InterstitialVideoAds>(primary, std::move(ids))) {}

void InterstitialVideoMgr::Show() {
  if (_CanLookVideo()) _PrimaryAds->Show();
}

VideoMgr::VideoMgr(services::AdNetwork& primary, std::vector<std::string> ids)
    : _PrimaryAds(std::make_unique<VideoAds>(primary, std::move(ids))) {}

void VideoMgr::InitSecond(services::AdNetwork& secondary) {
  _SecondAds = std::make_unique<SecondVideoAds>(secondary);
}

int VideoMgr::Update() {
  const int primary = _PrimaryAds->Update();
  if (primary != -1) return primary;
  return _SecondAds ? _SecondAds->Update() : -1;
}

int VideoMgr::_CanLookVideoTime() const {
  const int primary = _PrimaryAds->_CanLookVideoTime;
  if (primary > 0) return primary;
  if (_SecondAds) return _SecondAds->_CanLookVideoTime;
  return primary;
}

// Follows the same order as _CanLookVideoTime, so a caller that compared stamps gets the video
// whose stamp it saw.
void VideoMgr::Show() {
  if (_PrimaryAds->_CanLookVideoTime > 0) {
    _PrimaryAds->Show();
  } else if (_SecondAds && _SecondAds->_CanLookVideoTime > 0) {
    _SecondAds->Show();
  }
}

}  // namespace TarnCommon
