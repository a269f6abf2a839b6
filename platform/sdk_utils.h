#pragma once
// The native bridge: what the game asks of the device it runs on. ISDKUtils is the bridge
// as the game sees it; DesktopUtils answers for a desktop computer from the configuration;
// SDKUtils holds the bridge in use, reached everywhere as SDKUtils::inst().
#include <memory>
#include <string>

namespace services {
class NativeLayer;
}

class ISDKUtils {
 public:
  virtual ~ISDKUtils() = default;

  // The OS version (an API level on a phone); -1 until the device reports it.
  int _VersionNum = -1;
  // Whether the screen fit has been applied (it is applied once).
  bool isInitScreen = false;

  // Counts app opens under "OpenScreenNum" when `b`, and allows the app-open advert at
  // launch exactly when `b` and the count is above 3.
  virtual void SetAbOpen(bool b);
  // Starts the bridge: learns the OS version and asks for the notch height, which leads to
  // InitScreen and the start of the interface.
  virtual void Init() = 0;
  // Asks the device for the notch height; the answer arrives through InitScreen.
  virtual void Fit() = 0;
  // Asks the device for its OS version; the answer arrives through ResultOsVersion.
  virtual void GetOSVersion() = 0;
  // The OS version as text; a text that is not a number gives 0.
  virtual void ResultOsVersion(const std::string& version);

  // First call only: tells the engine screen the notch height `fit` (pixels) and hands the
  // measured screen to the game, which then starts its interface (PlatformLinks::ScreenReady).
  void InitScreen(int fit);
  // The notch answer "a|b|<height>": the third field (0 when missing or not a number).
  void GetFitHeight(const std::string& str);

  // The badge number last sent (0 at start).
  int _RedNum = 0;

  // -- the device's services (each does nothing where the device has none)
  // Share: counts the share, sends the event "share" and copies the text to the clipboard.
  virtual void Clipboard(const std::string& title, const std::string& context);
  virtual void JumpAppStore() {}
  virtual void SendEmail(const std::string& email, const std::string& title,
                         const std::string& content, const std::string& error);
  virtual std::string GetCountryCode() { return {}; }
  // "<anything>|<analytics app key>|<channel>", or empty.
  virtual std::string RequestSign() { return {}; }
  // Brightness of the screen in [0, 1]; negative: the system's own.
  virtual void SetApplicationBrightnessTo(float vlaue);
  // The application badge: sent only when it changes and the OS version is at least 24.
  void SetBadger(int num);
  virtual void SetVibrator(long long milliseconds, int amplitude);
  virtual void JumpAppStoreUrl(const std::string& url);
  virtual void ShareCancel(const std::string&) {}
  virtual void ShareSuccess(const std::string&) {}
  virtual std::string GetDeviceID() { return {}; }
  virtual void ShowOpenAd() {}
  virtual void ReLoadOpenAds() {}
  virtual bool IsOpenAdAvailable() { return false; }
  virtual std::string GetPkgName() { return {}; }

 protected:
  // The device's answer to SetAbOpen: whether it may show app-open adverts at launch.
  virtual void SetAdOpen(bool open) = 0;
  // Sends the badge to the device.
  virtual void SendBadger(int /*num*/, const std::string& /*title*/, const std::string& /*text*/) {}
  // Puts the text on the device's clipboard.
  virtual void CopyText(const std::string& /*title*/, const std::string& /*text*/) {}
};

// The bridge of a desktop computer. Without a native layer, the notch height and the OS
// version given here are answered at once. With one (SetNative), the bridge asks it, and its
// answers come back by method name ("GetFitHeight", "ResultOsVersion") on the main thread;
// the other services go to it too.
class DesktopUtils final : public ISDKUtils {
 public:
  // The scene object's name that the native layer answers.
  static constexpr const char* kObjectName = "main";

  DesktopUtils(int notchHeight, int platformVersion)
      : notchHeight_(notchHeight), platformVersion_(platformVersion) {}
  ~DesktopUtils() override;

  // Borrowed; null: none.
  void SetNative(services::NativeLayer* native);

  void Init() override;
  void Fit() override;
  void GetOSVersion() override;
  void JumpAppStore() override;
  void SendEmail(const std::string& email, const std::string& title, const std::string& content,
                 const std::string& error) override;
  std::string GetCountryCode() override;
  std::string RequestSign() override;
  void SetApplicationBrightnessTo(float vlaue) override;
  void SetVibrator(long long milliseconds, int amplitude) override;
  void JumpAppStoreUrl(const std::string& url) override;
  std::string GetDeviceID() override;
  void ShowOpenAd() override;
  void ReLoadOpenAds() override;
  bool IsOpenAdAvailable() override;
  std::string GetPkgName() override;

  // What SetAbOpen last allowed.
  bool AdOpenAllowed() const { return adOpen_; }

 protected:
  void SetAdOpen(bool open) override;
  void CopyText(const std::string& title, const std::string& text) override;
  void SendBadger(int num, const std::string& title, const std::string& text) override;

 private:
  int notchHeight_;
  int platformVersion_;
  bool adOpen_ = false;
  services::NativeLayer* native_ = nullptr;
};

class SDKUtils {
 public:
  SDKUtils() = delete;
  // The bridge in use; nullptr until one is set.
  static ISDKUtils* inst() { return bridge_.get(); }
  // Makes `bridge` the bridge in use (nullptr removes it).
  static void SetBridge(std::unique_ptr<ISDKUtils> bridge) { bridge_ = std::move(bridge); }

 private:
  static inline std::unique_ptr<ISDKUtils> bridge_;
};
