#pragma once
// The native bridge: what the game asks of the device it runs on. ISDKUtils is the bridge
// as the game sees it; DesktopUtils answers for a desktop computer from the configuration;
// SDKUtils holds the bridge in use, reached everywhere as SDKUtils::inst().
#include <memory>
#include <string>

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

  // First call only: stores the notch height `fit` (pixels) and the usable screen size in
  // AppParam, tells the engine screen, and starts the interface (MainScript::Init).
  void InitScreen(int fit);

 protected:
  // The device's answer to SetAbOpen: whether it may show app-open adverts at launch.
  virtual void SetAdOpen(bool open) = 0;
};

// The bridge of a desktop computer: the notch height and the OS version come from the
// configuration ("notch_height", "platform_version") and are answered at once.
class DesktopUtils final : public ISDKUtils {
 public:
  DesktopUtils(int notchHeight, int platformVersion)
      : notchHeight_(notchHeight), platformVersion_(platformVersion) {}

  void Init() override;
  void Fit() override;
  void GetOSVersion() override;

  // What SetAbOpen last allowed; the desktop has no app-open advert yet.
  bool AdOpenAllowed() const { return adOpen_; }

 protected:
  void SetAdOpen(bool open) override { adOpen_ = open; }

 private:
  int notchHeight_;
  int platformVersion_;
  bool adOpen_ = false;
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
