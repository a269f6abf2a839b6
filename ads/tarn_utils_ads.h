#pragma once
// The one place through which the game shows adverts. Asks for the player's consent,
// initialises the two networks once an answer is known, keeps their units loaded through the
// seven managers (polled every drawn frame), and offers the game: rewarded videos,
// interstitials and rewarded interstitials with a completion callback, readiness queries,
// and the banners. It also decides when to ask the native layer for an app-open advert.
//
// Completion: a request keeps its callback as the one pending callback (replacing an older
// one, which is never called); with nothing ready it is called with false at once; otherwise
// later, from Update(), once a manager reports a result. Rewards are granted only there.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_managers.h"
#include "engine/scene.h"

namespace services {
class AdNetwork;
class NativeLayer;
}  // namespace services

// What the orchestrator works with; every pointer is borrowed and may be null.
struct AdServices {
  services::AdNetwork* primary = nullptr;
  services::AdNetwork* secondary = nullptr;
  services::NativeLayer* native = nullptr;
  // Analytics: an event with one label.
  std::function<void(std::string_view event, std::string_view label)> event;
  // False: the player plays without adverts; nothing is loaded and no consent is asked.
  bool enabled = true;
  std::string publisherId;
  std::string privacyPage;
  // The frequency cap of the adverts the player did not ask for (interstitials and app-open
  // adverts): none within this many real seconds of another full-screen advert (0: no cap),
  // and none during the very first launch.
  double minGapSeconds = 0.0;
  bool quietFirstLaunch = false;
};

class TarnUtilsAds : public engine::Component {
 public:
  using Action = std::function<void(bool)>;

  // The scene object's name that the native layer answers (OkBack).
  static constexpr const char* kObjectName = "TarnUtilsAds";
  static constexpr int _MaxLoadOpenAdsTime = 60000;
  static constexpr float _ShowInterstitalsAndVideoTimeMax = 480.0f;
  // The gap of the initialisation attempts, in seconds.
  static constexpr float kInitRetrySeconds = 15.0f;

  static inline TarnUtilsAds* inst = nullptr;
  static inline bool _BannerShowTop = false;
  static inline bool _BannerShowBtm = false;
  static inline bool _BannerShowBig = false;
  static inline float _CallbackTime = 1.0f;
  // Play time the game screen accumulated since the last full-screen request (seconds).
  static inline float _ShowInterstitalsAndVideoTime = 0.0f;
  static inline int _AddOpenAd = 0;

  explicit TarnUtilsAds(AdServices services);
  ~TarnUtilsAds() override;

  void Awake() override;
  void OnDestroy() override;
  // Every drawn frame: initialisation attempts, app-open reloads, managers, callbacks.
  void Update() override;

  // -- the game's interface
  static void OnShowVideos(Action action);
  static void OnShowVideo(Action action);
  static void OnShowInterstitials(Action action);
  static void OnShowInterstitial(Action action);
  static void OnShowInterVideo(Action action);
  static bool CanLookVideo();
  static bool _CanLookInterVideo();
  static bool _CanLookInter();
  static bool InterAdsIsLoaded();
  static void OnShowBannerBtm();
  static void OnShowBigBanner();
  static void BigBannerDestory();
  static void OnUpdateGame();

  // The consent answer ("PERSONALIZED" or "NON_PERSONALIZED"), sent by the native layer; a
  // later answer (the player changed it) reaches both networks at once.
  void OkBack(const std::string& status);
  // Lets the player change the consent (the settings' privacy entry): the native layer's form
  // opens and its answer comes back through OkBack. False when adverts are off or there is no
  // form: nothing opened.
  static bool ChangeConsent();
  // The window lost or regained the player's focus.
  void OnApplicationFocus(bool focus);
  void OnApplicationPause(bool pause);

  // -- state
  Action _CallBack;
  int _IsChildAds = 0;
  bool isLinkAdsed = false;
  float time = 0.0f;
  std::unique_ptr<TarnCommon::BannerMgr> _TopAds, _BtmAds, _BigAds;
  std::unique_ptr<TarnCommon::VideoMgr> _VideoAds1, _VideoAds2;
  std::unique_ptr<TarnCommon::InterstitialMgr> _InterAds;
  std::unique_ptr<TarnCommon::InterstitialVideoMgr> _InterVideoAds;
  int _ReLoadOpenAdsTime = 0;
  double t = 0.0;
  double other_t = 0.0;

  bool Enabled() const { return services_.enabled; }
  // Whether the frequency cap lets an advert the player did not ask for show now.
  bool UnaskedAdvertAllowed() const;

 private:
  // The interstitial without the cap's check.
  void ShowInterstitialNow(Action action);
  // A full-screen advert is on its way to the screen: the cap's gap starts again.
  void MarkFullScreen();
  void InitAds();
  // Tells both networks the consent now recorded.
  void TellNetworksConsent();
  void OnSecondInitialised();
  void Deliver(bool result);
  void Store(Action action);
  // The companion threshold L = 1500 - 10 x launches, in seconds.
  static double CompanionThreshold();
  bool OpenAdAvailable() const;
  void ShowOpenAd();
  void SendEvent(std::string_view event, std::string_view label);

  AdServices services_;
  bool secondInitPending_ = false;
  double lastFullScreen_ = -1.0;  // real time of the last full-screen advert; -1: none yet
};
