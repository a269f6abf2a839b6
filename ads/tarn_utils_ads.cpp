/*
 * Runs the adverts on top of the managers: asks for consent until an answer starts the networks,
 * builds the managers, polls them on each update and hands their results to one pending callback.
 * The static request functions work through inst, which Awake() sets, and call back with false
 * when it is null. A request stores its callback, then either shows an advert, whose result comes
 * later through Update(), or delivers false at once. Until OkBack() has led to InitAds() there are
 * no managers, so requests find nothing ready.
 */
#include "ads/tarn_utils_ads.h"

#include "ads/ads_links.h"
#include "ads/ads_status.h"
#include "engine/clock.h"
#include "engine/context.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "platform/sdk_utils.h"
#include "services/native_layer.h"

namespace {

// Each context starts without a advert orchestrator; the one built in it sets the pointer.
engine::PointerSlot<TarnUtilsAds> instSlot{TarnUtilsAds::inst};
// ... and with no banner up, no callback pending and no play time counted.
engine::ValueSlot<bool> bannerTopSlot{TarnUtilsAds::_BannerShowTop};
engine::ValueSlot<bool> bannerBottomSlot{TarnUtilsAds::_BannerShowBtm};
engine::ValueSlot<bool> bannerBigSlot{TarnUtilsAds::_BannerShowBig};
engine::ValueSlot<float> callbackSlot{TarnUtilsAds::_CallbackTime};
engine::ValueSlot<float> playedSlot{TarnUtilsAds::_ShowInterstitalsAndVideoTime};
engine::ValueSlot<int> openAdSlot{TarnUtilsAds::_AddOpenAd};

}  // namespace

using TarnCommon::AdSize;

namespace {

double Now() {
  return engine::Clock::inst().RealTime();
}

float FrameSeconds() {
  return static_cast<float>(engine::Clock::inst().UnscaledDeltaTime());
}

}  // namespace

TarnUtilsAds::TarnUtilsAds(AdServices services) : services_(std::move(services)) {}

TarnUtilsAds::~TarnUtilsAds() {
  // Cleared only while it still points here, so the end of an older object leaves a newer one in
  // place.
  if (inst == this) inst = nullptr;
}

void TarnUtilsAds::Awake() {
  inst = this;
  if (services_.native != nullptr) {
    // The receiver captures this, so OnDestroy() has to remove it before the object's life ends.
    services_.native->SetReceiver(kObjectName,
                                  [this](std::string_view method, const std::string& arg) {
                                    if (method == "OkBack") OkBack(arg);
                                  });
  }
  if (!services_.enabled) engine::Log::Info("ads: off (the game is played without adverts)");
}

void TarnUtilsAds::OnDestroy() {
  if (services_.native != nullptr) services_.native->RemoveReceiver(kObjectName);
  if (inst == this) inst = nullptr;
}

void TarnUtilsAds::Update() {
  if (!services_.enabled) return;
  const float dt = FrameSeconds();
  if (!isLinkAdsed) {
    // The consent request is repeated every kInitRetrySeconds until InitAds() sets isLinkAdsed.
    time -= dt;
    if (time < 0.0f) {
      time = kInitRetrySeconds;
      if (services_.native != nullptr) {
        services_.native->RequestConsentInfoUpdate(kObjectName, services_.publisherId, true,
                                                   services_.privacyPage);
      }
    }
  }
  // 0 stands for no consent answer yet; OkBack() sets 1 or 2.
  if (_IsChildAds == 0) return;
  if (secondInitPending_) OnSecondInitialised();

  // Adds 16 per update whatever the frame really took, so the limit is a number of updates:
  // counting from 0, a limit of 1600 is passed on the 101st. While an open advert is available the
  // count keeps growing, and the reload follows on the first update without one.
  _ReLoadOpenAdsTime += 16;
  if (_ReLoadOpenAdsTime > _MaxLoadOpenAdsTime && !OpenAdAvailable()) {
    _ReLoadOpenAdsTime = 0;
    if (services_.native != nullptr) services_.native->ReLoadOpenAds();
  }

  // Each manager's result goes to the pending callback as it comes. A video that the network
  // could not show answers "not shown", and the player is told why nothing came.
  auto report = [this](int result, auto& manager) {
    if (result == -1) return;
    if (result == 0 && manager.TakeShowFailed()) {
      engine::Log::Warning("ads: the video could not be shown");
      if (AdsLinks::inst().VideoNotShown) AdsLinks::inst().VideoNotShown();
    }
    Deliver(result == 1);
  };
  if (_VideoAds1) report(_VideoAds1->Update(), *_VideoAds1);
  if (_VideoAds2) report(_VideoAds2->Update(), *_VideoAds2);
  if (_InterAds) {
    // InterstitialMgr has no TakeShowFailed(), so its result skips the notice to the player.
    const int result = _InterAds->Update();
    if (result != -1) Deliver(result == 1);
  }
  if (_InterVideoAds) report(_InterVideoAds->Update(), *_InterVideoAds);

  if (_TopAds) _TopAds->Update();
  if (_BtmAds) _BtmAds->Update();
  if (_BigAds) _BigAds->Update();

  // Deliver() sets this to 1, and OnApplicationFocus() starts nothing until it has fallen below 0,
  // about a second later.
  _CallbackTime -= dt;
}

void TarnUtilsAds::OkBack(const std::string& status) {
  const int before = _IsChildAds;
  if (status == "NON_PERSONALIZED") {
    _IsChildAds = 1;
  } else if (status == "PERSONALIZED") {
    _IsChildAds = 2;
  } else if (_IsChildAds == 0) {
    // An unknown status before any answer is dropped, and Update() goes on asking. After an
    // answer, an unknown status keeps the earlier choice.
    return;
  }
  // Before the start this is left to InitAds(), which tells the networks itself.
  if (isLinkAdsed && _IsChildAds != before) {
    engine::Log::Info(std::string("ads: consent changed (") +
                      (_IsChildAds == 2 ? "personalised" : "not personalised") + ")");
    TellNetworksConsent();
  }
  InitAds();
}

bool TarnUtilsAds::ChangeConsent() {
  if (inst == nullptr || !inst->services_.enabled || inst->services_.native == nullptr)
    return false;
  return inst->services_.native->ShowPrivacyOptionsForm(kObjectName, inst->services_.privacyPage);
}

void TarnUtilsAds::TellNetworksConsent() {
  const bool personalised = _IsChildAds == 2;
  if (services_.primary != nullptr) services_.primary->SetPersonalised(personalised);
  if (services_.secondary != nullptr) services_.secondary->SetPersonalised(personalised);
}

void TarnUtilsAds::InitAds() {
  // OkBack() comes here on each accepted status, but the managers must be built once: a second set
  // would discard adverts already loaded.
  if (isLinkAdsed) return;
  isLinkAdsed = true;
  engine::Log::Info(std::string("ads: consent known (") +
                    (_IsChildAds == 2 ? "personalised" : "not personalised") +
                    "); starting the networks");
  // Comes before the managers are built, so no advert is requested through them before the
  // networks know the choice.
  TellNetworksConsent();
  if (services_.primary == nullptr) return;
  services::AdNetwork& primary = *services_.primary;
  // The secondary network reports its initialisation on the next frame.
  secondInitPending_ = services_.secondary != nullptr;

  if (!AdsData::_VideoIDs1.empty())
    _VideoAds1 = std::make_unique<TarnCommon::VideoMgr>(primary, AdsData::_VideoIDs1);
  if (!AdsData::_VideoIDs2.empty())
    _VideoAds2 = std::make_unique<TarnCommon::VideoMgr>(primary, AdsData::_VideoIDs2);
  if (!AdsData::_IntersVideoIDs.empty())
    _InterVideoAds =
        std::make_unique<TarnCommon::InterstitialVideoMgr>(primary, AdsData::_IntersVideoIDs);
  if (!AdsData::_IntersIDs.empty())
    _InterAds = std::make_unique<TarnCommon::InterstitialMgr>(primary, AdsData::_IntersIDs);

  _TopAds = std::make_unique<TarnCommon::BannerMgr>(primary, 0, AdSize::Adaptive,
                                                    AdsData::_BannerIDs, _BannerShowTop);
  _BtmAds = std::make_unique<TarnCommon::BannerMgr>(primary, 1, AdSize::Adaptive,
                                                    AdsData::_BtmBannerIDs, _BannerShowBtm);
  _BigAds = std::make_unique<TarnCommon::BannerMgr>(primary, 0, AdSize::MediumRectangle,
                                                    AdsData::_BigBannerIDs, _BannerShowBig);
}

void TarnUtilsAds::OnSecondInitialised() {
  secondInitPending_ = false;
  // The pointer is not null here: InitAds() sets the pending flag only when there is a secondary
  // network.
  services::AdNetwork& secondary = *services_.secondary;
  if (_BtmAds)
    _BtmAds->InitSecond(secondary, 1, AdSize::Standard, AdsData::_SecondBannerID, _BannerShowBtm);
  if (_InterAds) _InterAds->InitSecond(secondary, {});
  if (_VideoAds1) _VideoAds1->InitSecond(secondary);
}

void TarnUtilsAds::Deliver(bool result) {
  if (!_CallBack) return;
  Action action = std::move(_CallBack);
  // Emptied before the call because action may itself make a request; clearing afterwards would
  // wipe the callback that request stored.
  _CallBack = nullptr;
  _CallbackTime = 1.0f;
  action(result);
}

void TarnUtilsAds::Store(Action action) {
  // There is one slot: storing replaces a callback still waiting, and the next result goes to the
  // newer request.
  _CallBack = std::move(action);
}

// Seconds since start after which an open advert may accompany another one. With 10 launches it is
// 1500 - 100 = 1400; from 150 launches on it is 0 or less.
double TarnUtilsAds::CompanionThreshold() {
  return 1500.0 - 10.0 * AdsLinks::inst().LaunchCount();
}

bool TarnUtilsAds::OpenAdAvailable() const {
  return services_.native != nullptr && services_.native->IsOpenAdAvailable();
}

void TarnUtilsAds::ShowOpenAd() {
  if (services_.native == nullptr) return;
  // Counts as a full-screen advert for the minimum gap. _CallBack is not touched, so an open
  // advert can accompany another request.
  MarkFullScreen();
  services_.native->ShowOpenAd();
}

// With a gap of 60 and the last full-screen advert at 100, 150 is refused and 160 allowed. A
// negative lastFullScreen_ means none has been shown, and a gap of 0 or less turns the wait off.
// The first-launch rule is checked first and refuses whatever the gap.
bool TarnUtilsAds::UnaskedAdvertAllowed() const {
  if (services_.quietFirstLaunch && AdsLinks::inst().LaunchCount() <= 1) return false;
  return services_.minGapSeconds <= 0.0 || lastFullScreen_ < 0.0 ||
         Now() - lastFullScreen_ >= services_.minGapSeconds;
}

void TarnUtilsAds::MarkFullScreen() {
  lastFullScreen_ = Now();
}

void TarnUtilsAds::SendEvent(std::string_view event, std::string_view label) {
  if (services_.event) services_.event(event, label);
}

// ---- requests

void TarnUtilsAds::OnShowVideos(Action action) {
  if (inst != nullptr && CanLookVideo() && Now() > CompanionThreshold() &&
      inst->OpenAdAvailable() && inst->UnaskedAdvertAllowed()) {
    inst->ShowOpenAd();
    ++_AddOpenAd;
    inst->SendEvent("AddOpenAd_Video", "LogIn:" + std::to_string(AdsLinks::inst().LaunchCount()) +
                                           "_" + std::to_string(_AddOpenAd));
  }
  // OnShowVideo() does not ask UnaskedAdvertAllowed(), so the open advert just marked above cannot
  // hold back the video the player asked for.
  OnShowVideo(std::move(action));
  _ShowInterstitalsAndVideoTime = 0.0f;
}

void TarnUtilsAds::OnShowVideo(Action action) {
  if (inst == nullptr) {
    if (action) action(false);
    return;
  }
  inst->Store(std::move(action));
  // A missing manager counts as -1, not ready. Stamps of 40 and 25 choose the second slot, -1 and
  // 25 also the second, 40 and 40 the first.
  const int first = inst->_VideoAds1 ? inst->_VideoAds1->_CanLookVideoTime() : -1;
  const int second = inst->_VideoAds2 ? inst->_VideoAds2->_CanLookVideoTime() : -1;
  if (first <= 0 && second <= 0) {
    inst->Deliver(false);
    return;
  }
  // The video that loaded earlier; the first slot when both loaded at the same second.
  const bool useSecond = second > 0 && (first <= 0 || second < first);
  inst->MarkFullScreen();
  if (useSecond) {
    inst->_VideoAds2->Show();
  } else {
    // _VideoAds1 exists here: with useSecond false, the check above leaves only cases where first
    // is above 0.
    inst->_VideoAds1->Show();
  }
}

void TarnUtilsAds::OnShowInterstitials(Action action) {
  _ShowInterstitalsAndVideoTime = 0.0f;
  if (inst != nullptr && !inst->UnaskedAdvertAllowed()) {
    // Too soon after another full-screen advert: none now, the caller goes on.
    inst->Store(std::move(action));
    inst->Deliver(false);
    return;
  }
  if (inst != nullptr) {
    if (InterAdsIsLoaded()) {
      if (Now() > CompanionThreshold() && inst->OpenAdAvailable()) {
        inst->ShowOpenAd();
        ++_AddOpenAd;
        inst->SendEvent("AddOpenAd", std::to_string(_AddOpenAd));
      }
    } else if (inst->OpenAdAvailable()) {
      // The open advert takes the interstitial's place; ShowInterstitialNow() below then finds
      // none loaded and answers false at once, so the caller goes on.
      inst->ShowOpenAd();
      inst->SendEvent("SwitchInterAds", "OpenAds");
    }
  }
  if (inst == nullptr) {
    OnShowInterstitial(std::move(action));
  } else {
    // Not OnShowInterstitial(): its gap check would refuse the interstitial right after the open
    // advert marked above.
    inst->ShowInterstitialNow(std::move(action));
  }
}

void TarnUtilsAds::OnShowInterstitial(Action action) {
  if (inst == nullptr) {
    if (action) action(false);
    return;
  }
  if (!inst->UnaskedAdvertAllowed()) {
    inst->Store(std::move(action));
    inst->Deliver(false);
    return;
  }
  inst->ShowInterstitialNow(std::move(action));
}

// Makes no gap check of its own; callers ask UnaskedAdvertAllowed() first.
void TarnUtilsAds::ShowInterstitialNow(Action action) {
  Store(std::move(action));
  if (_InterAds && _InterAds->IsLoaded()) {
    MarkFullScreen();
    _InterAds->Show();
  } else {
    Deliver(false);
  }
}

void TarnUtilsAds::OnShowInterVideo(Action action) {
  if (inst == nullptr) {
    if (action) action(false);
    return;
  }
  inst->Store(std::move(action));
  if (inst->_InterVideoAds && inst->_InterVideoAds->IsLoaded()) {
    // This request is not held back by the gap, but it starts a new one for the unasked adverts.
    inst->MarkFullScreen();
    inst->_InterVideoAds->Show();
  } else {
    inst->Deliver(false);
  }
}

// ---- readiness

bool TarnUtilsAds::CanLookVideo() {
  if (inst == nullptr) return false;
  const bool first = inst->_VideoAds1 && inst->_VideoAds1->_CanLookVideoTime() > 0;
  const bool second = inst->_VideoAds2 && inst->_VideoAds2->_CanLookVideoTime() > 0;
  return first || second;
}

bool TarnUtilsAds::_CanLookInterVideo() {
  // Without an orchestrator this answers true, unlike CanLookVideo(); a request made then still
  // calls back with false.
  if (inst == nullptr) return true;
  return inst->_InterVideoAds && inst->_InterVideoAds->_CanLookVideo();
}

bool TarnUtilsAds::_CanLookInter() {
  if (inst == nullptr) return true;
  // Looks at the primary's load stamp alone, while InterAdsIsLoaded() asks the manager.
  return inst->_InterAds && inst->_InterAds->_CanLookTime();
}

bool TarnUtilsAds::InterAdsIsLoaded() {
  return inst != nullptr && inst->_InterAds && inst->_InterAds->IsLoaded();
}

// ---- banners and play time

void TarnUtilsAds::OnShowBannerBtm() {
  // Kept even when no manager exists yet: InitAds() and OnSecondInitialised() pass the flag on, so
  // a banner asked for before consent is not lost.
  _BannerShowBtm = true;
  if (inst != nullptr && inst->_BtmAds) inst->_BtmAds->BeginLoad();
}

void TarnUtilsAds::OnShowBigBanner() {
  _BannerShowBig = true;
  if (inst != nullptr && inst->_BigAds) inst->_BigAds->BeginLoad();
}

void TarnUtilsAds::BigBannerDestory() {
  // Also withdraws a request made before the managers exist.
  _BannerShowBig = false;
  if (inst != nullptr && inst->_BigAds) inst->_BigAds->HideAds();
}

void TarnUtilsAds::OnUpdateGame() {
  // Sums real frame time; OnShowVideos() and OnShowInterstitials() set it back to 0.
  _ShowInterstitalsAndVideoTime += FrameSeconds();
}

// ---- focus

void TarnUtilsAds::OnApplicationFocus(bool focus) {
  const double now = Now();
  if (!focus) {
    t = now;
    if (ISDKUtils* bridge = SDKUtils::inst()) bridge->SetBadger(1);
    return;
  }
  // With a callback waiting or just answered, the focus may be returning from an advert, so no
  // other is started.
  if (_CallBack || _CallbackTime >= 0.0f || !services_.enabled) return;
  if (!UnaskedAdvertAllowed()) return;
  // Focus lost at 100 and back at 115 is too short and falls through to the open advert below;
  // back at 121 it passes, given over 60 seconds of game time.
  if (now - t > 20.0 && now - other_t > 20.0 && engine::Clock::inst().GameTime() > 60.0) {
    t = now;
    if (_InterAds && _InterAds->IsOnPrimaryLoaded()) {
      MarkFullScreen();
      _InterAds->Show();
    } else if (OpenAdAvailable()) {
      ShowOpenAd();
    } else {
      // No caller waits for this one, hence the null callback.
      OnShowInterstitial(nullptr);
    }
    return;
  }
  if (OpenAdAvailable()) {
    ShowOpenAd();
    // Lies ahead of the clock on purpose: shown at 200 it becomes 230, and the branch for long
    // absences stays closed until after 250.
    other_t = now + 30.0;
  }
}

void TarnUtilsAds::OnApplicationPause(bool pause) {
  engine::Log::Info(pause ? "ads: paused" : "ads: resumed");
}
