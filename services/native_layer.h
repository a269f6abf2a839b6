#pragma once
// The platform's native layer on a desktop: the operations a phone's native plugin offers the
// game, under the plugin's method names, done with what a desktop has. The clipboard goes
// through SDL, mail and the store page open in the user's own applications (xdg-open with an
// argument vector, never a shell), vibration is a log line, the screen brightness dims the
// window, the application badge is a count in the window's title, the notch height comes from
// the configuration and the OS version from the system. App-open adverts come from an ad
// network; the consent form is a dialog of its own (consent_form.h).
//
// Answers that a phone gives later are messages: a method of a scene object called by name
// with one text, delivered on the main thread by Deliver() (once per frame).
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/ad_network.h"
#include "services/overlay.h"

namespace services {

class ConsentForm;

// What the native layer does with the desktop; tests replace single hooks to watch it.
struct DesktopHooks {
  std::function<bool(std::string_view text)> setClipboard;
  std::function<bool(const std::vector<std::string>& argv)> spawn;  // argv[0] on PATH
  std::function<void(const std::string& title)> setTitle;
  std::function<std::string()> osVersion;
  // The hooks of the real desktop (SDL clipboard, posix_spawn, uname); no title.
  static DesktopHooks System();
};

struct NativeSettings {
  int notchHeight = 0;
  int platformVersion = 30;  // the version number the device reports
  std::string storePage;     // the game's page in a store (https://...)
  std::string packageName = "ninefold";
  std::string analyticsKey;  // the analytics account's app key
  std::string analyticsChannel = "desktop";
  std::string windowTitle = "Ninefold";
};

class NativeLayer final : public Overlay {
 public:
  using Receiver = std::function<void(std::string_view method, const std::string& argument)>;

  NativeLayer(NativeSettings settings, DesktopHooks hooks);
  ~NativeLayer() override;
  NativeLayer(const NativeLayer&) = delete;
  NativeLayer& operator=(const NativeLayer&) = delete;

  // The scene object `object` receives the messages sent to it (one receiver per object).
  void SetReceiver(const std::string& object, Receiver receiver);
  void RemoveReceiver(const std::string& object);
  // Queues a message to a scene object; it is delivered by the next Deliver().
  void Send(std::string object, std::string method, std::string argument);
  // Delivers the queued messages to their receivers, on the main thread. A message to an
  // object without a receiver is dropped with one warning.
  void Deliver();
  // Lets time pass (real seconds of the frame): app-open adverts, the launch advert.
  void Update(double realSeconds);

  // The ad network of app-open adverts and the consent form; both borrowed, may be null.
  void SetAdNetwork(AdNetwork* network) { openAdNetwork_ = network; }
  void SetConsentForm(ConsentForm* form) { consent_ = form; }
  // Where the window's title goes (the badge).
  void SetTitleHook(std::function<void(const std::string&)> setTitle) {
    hooks_.setTitle = std::move(setTitle);
  }

  // -- "TarnUtils.AdsUtils"
  void copyTextToClipboard(const std::string& title, const std::string& text);
  void SetAdOpen(bool open);
  void JumpAppStore();
  // A mail to `address` in the user's mail application; `errorText` is logged when none opens.
  void SendEmail(const std::string& address, const std::string& subject, const std::string& body,
                 const std::string& errorText);
  // "<anything>|<app key>|<channel>", empty without an analytics key.
  std::string GetAnalyticsInfo() const;
  void JumpAppStoreURL(const std::string& url);
  std::string GetDeviceID() const;
  void ShowOpenAd();
  void ReLoadOpenAds();
  bool IsOpenAdAvailable() const;
  std::string GetPkgName() const { return settings_.packageName; }
  // Asks for the player's consent (the stored answer, or the form); the answer is the
  // message "OkBack" to `replyTo` with "PERSONALIZED" or "NON_PERSONALIZED".
  void RequestConsentInfoUpdate(const std::string& replyTo, const std::string& publisherId,
                                bool underAgeOfConsent, const std::string& privacyPage);
  // Lets the player change the consent given earlier: the form again; the new answer is the
  // message "OkBack" to `replyTo`. False when there is no form.
  bool ShowPrivacyOptionsForm(const std::string& replyTo, const std::string& privacyPage);

  // -- "tarn.common.Utils"
  std::string GetCountryCode() const;
  // Answers "ResultOsVersion" to `replyTo`.
  void GetAndroidVersion(const std::string& replyTo);
  void SetVibrator(long long milliseconds, int amplitude);
  // The badge: the number in the window's title (0 clears it).
  void SetBadger(int number, const std::string& title, const std::string& text);
  // Screen brightness in [0, 1] dims the window; a negative value gives the system's own.
  void SetBrightness(float value);

  // -- the notch-size class: answers "GetFitHeight" to `replyTo` with "0|0|<height>".
  void GetHeight(const std::string& replyTo);

  // What the desktop shows of them.
  int Badge() const { return badge_; }
  float Brightness() const { return brightness_; }
  bool LaunchAdAllowed() const { return launchAd_; }
  int Undelivered() const { return static_cast<int>(messages_.size()); }

  // Overlay: the dimming of the window.
  void Draw(engine::Canvas& canvas) override;
  bool OnTouch(const engine::Touch&) override { return false; }
  bool Blocking() const override { return false; }
  bool Visible() const override { return brightness_ >= 0.0f && brightness_ < 1.0f; }

 private:
  struct Message {
    std::string object, method, argument;
  };
  void OpenAddress(const std::string& address, const std::string& what);

  NativeSettings settings_;
  DesktopHooks hooks_;
  std::map<std::string, Receiver, std::less<>> receivers_;
  std::deque<Message> messages_;
  AdNetwork* openAdNetwork_ = nullptr;
  ConsentForm* consent_ = nullptr;
  AdHandle openAd_ = 0;
  bool openAdReady_ = false;
  bool launchAd_ = false;       // may show an app-open advert at launch
  double launchWindow_ = 10.0;  // seconds after start in which the launch advert may come
  int badge_ = 0;
  float brightness_ = -1.0f;
};

}  // namespace services
