/*
 * Carries the game's requests to the device and the device's answers back. Init asks for the OS
 * version, then the notch height; the answers come from the configured numbers at once, or through
 * the receiver registered with the native layer. The notch answer ends in InitScreen, which starts
 * the interface a single time. The base class counts, formats and filters, then hands results to
 * overridable senders, which pass them on only when a native layer is set.
 */
#include "platform/sdk_utils.h"

#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/saturating.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "platform/analyse_utils.h"
#include "platform/platform_links.h"
#include "services/native_layer.h"

namespace {

// A localised text with {0}, {1}, ... replaced by the arguments in turn.
std::string Format(std::string text, std::initializer_list<std::string> args) {
  int index = 0;
  for (const std::string& arg : args) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    // The search resumes behind the inserted text, so an argument that contains its own mark
    // cannot loop forever. "{0}: {1}" with "A" and "3" becomes "A: 3".
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + arg.size()))
      text.replace(at, mark.size(), arg);
  }
  return text;
}

int ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one int: "24" gives 24, while "", "7.1", "24a" and a number out of
  // range give 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void ISDKUtils::SetAbOpen(bool b) {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  int count = store.GetInt("OpenScreenNum", 0);
  if (b) {
    // Saturating, so the count stays at the top of the range instead of wrapping to a negative
    // number and failing the test below.
    count = engine::SaturatingAdd(count, 1);
    store.SetInt("OpenScreenNum", count);
  }
  // The first three counted opens give counts 1 to 3 and are refused; the fourth is the first
  // allowed. With b false the count stays as it is and adverts are refused.
  SetAdOpen(b && count > 3);
}

void ISDKUtils::ResultOsVersion(const std::string& version) {
  _VersionNum = ParseInt(version);
}

void ISDKUtils::GetFitHeight(const std::string& str) {
  std::size_t first = str.find('|');
  // A missing first bar is passed on as npos, because npos + 1 would wrap to 0 and search from the
  // start again. For "0|0|88" the bars are at 1 and 3, and the fit is 88.
  std::size_t second = first == std::string::npos ? first : str.find('|', first + 1);
  int fit = 0;
  if (second != std::string::npos) {
    std::string_view third(str);
    third = third.substr(second + 1);
    third = third.substr(0, third.find('|'));
    fit = ParseInt(third);
  }
  engine::Log::Info("高度适配:" + str);
  // Runs even for a malformed answer, with 0, since the interface waits for this call to start.
  InitScreen(fit);
}

void ISDKUtils::Clipboard(const std::string& title, const std::string& context) {
  // The share is counted and logged before the copy; CopyText returns no result, so both happen
  // even on a device without a clipboard.
  PlatformLinks::inst().OnShare();
  AnalyseUtils::Event("share", title);
  CopyText(title, context);
}

void ISDKUtils::SendEmail(const std::string&, const std::string&, const std::string&,
                          const std::string& error) {
  engine::Log::Warning(error);
}

void ISDKUtils::SetApplicationBrightnessTo(float) {}

void ISDKUtils::SetVibrator(long long, int) {}

void ISDKUtils::JumpAppStoreUrl(const std::string&) {}

void ISDKUtils::SetBadger(int num) {
  if (num == _RedNum) return;
  _RedNum = num;
  const std::string title = Format(PlatformLinks::inst().Text("Badger"), {"👉👉", "💡💡"});
  const std::string text =
      Format(PlatformLinks::inst().Text("BadgerDesc"), {"👉👉", std::to_string(num), "🎁🎁🎁🎁🎁🎁"});
  // The version is -1 until the device answers, so nothing is sent before then.
  if (_VersionNum >= 24) SendBadger(num, title, text);
}

void ISDKUtils::InitScreen(int fit) {
  if (isInitScreen) return;
  // Set before ScreenReady runs, so a second answer, or a call made from within the interface's
  // start, returns at once.
  isInitScreen = true;
  engine::Screen& screen = engine::Screen::inst();
  screen.SetNotchHeight(fit);
  PlatformLinks::inst().ScreenReady(screen.NotchHeight(), screen.Width(), screen.UsableHeight());
}

DesktopUtils::~DesktopUtils() {
  // The receiver captures this object, so it must be removed before the object goes. A native
  // layer that is still set therefore has to outlive the bridge, or be detached first with
  // SetNative(nullptr).
  SetNative(nullptr);
}

void DesktopUtils::SetNative(services::NativeLayer* native) {
  if (native_ != nullptr) native_->RemoveReceiver(kObjectName);
  native_ = native;
  if (native_ == nullptr) return;
  native_->SetReceiver(kObjectName, [this](std::string_view method, const std::string& arg) {
    // Other method names are ignored.
    if (method == "GetFitHeight") GetFitHeight(arg);
    if (method == "ResultOsVersion") ResultOsVersion(arg);
  });
}

void DesktopUtils::Init() {
  // The version goes first: without a native layer Fit starts the interface within this call, and
  // the version is then already known.
  GetOSVersion();
  Fit();
}

void DesktopUtils::Fit() {
  if (native_ != nullptr) {
    native_->GetHeight(kObjectName);
  } else {
    InitScreen(notchHeight_);
  }
}

void DesktopUtils::GetOSVersion() {
  if (native_ != nullptr) {
    native_->GetAndroidVersion(kObjectName);
  } else {
    ResultOsVersion(std::to_string(platformVersion_));
  }
}

void DesktopUtils::SetAdOpen(bool open) {
  // Kept here even without a native layer, so AdOpenAllowed can still report the decision.
  adOpen_ = open;
  if (native_ != nullptr) native_->SetAdOpen(open);
}

void DesktopUtils::CopyText(const std::string& title, const std::string& text) {
  if (native_ != nullptr) native_->copyTextToClipboard(title, text);
}

void DesktopUtils::SendBadger(int num, const std::string& title, const std::string& text) {
  if (native_ != nullptr) native_->SetBadger(num, title, text);
}

void DesktopUtils::JumpAppStore() {
  if (native_ != nullptr) native_->JumpAppStore();
}

void DesktopUtils::SendEmail(const std::string& email, const std::string& title,
                             const std::string& content, const std::string& error) {
  if (native_ != nullptr) {
    native_->SendEmail(email, title, content, error);
  } else {
    // With no device to send the mail, the base method logs the caller's error text as a warning.
    ISDKUtils::SendEmail(email, title, content, error);
  }
}

std::string DesktopUtils::GetCountryCode() {
  return native_ != nullptr ? native_->GetCountryCode() : std::string();
}

std::string DesktopUtils::RequestSign() {
  return native_ != nullptr ? native_->GetAnalyticsInfo() : std::string();
}

void DesktopUtils::SetApplicationBrightnessTo(float vlaue) {
  if (native_ != nullptr) native_->SetBrightness(vlaue);
}

void DesktopUtils::SetVibrator(long long milliseconds, int amplitude) {
  if (native_ != nullptr) native_->SetVibrator(milliseconds, amplitude);
}

void DesktopUtils::JumpAppStoreUrl(const std::string& url) {
  if (native_ != nullptr) native_->JumpAppStoreURL(url);
}

std::string DesktopUtils::GetDeviceID() {
  return native_ != nullptr ? native_->GetDeviceID() : std::string();
}

void DesktopUtils::ShowOpenAd() {
  if (native_ != nullptr) native_->ShowOpenAd();
}

void DesktopUtils::ReLoadOpenAds() {
  if (native_ != nullptr) native_->ReLoadOpenAds();
}

bool DesktopUtils::IsOpenAdAvailable() {
  return native_ != nullptr && native_->IsOpenAdAvailable();
}

std::string DesktopUtils::GetPkgName() {
  return native_ != nullptr ? native_->GetPkgName() : std::string();
}
