/*
 * Carries out the game's platform requests on a desktop: clipboard, web and mail addresses,
 * consent form, app-open advert, badge and brightness. Replies go by name through Send, which
 * queues a message; Deliver later hands it to the receiver registered for that object, so a caller
 * is not re-entered during its own request. System work such as copying text and starting programs
 * goes through the replaceable functions in hooks_. Update has to run for the launch advert to
 * appear, and Deliver for replies to arrive.
 */
#include "services/native_layer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/canvas.h"
#include "engine/desktop.h"
#include "engine/log.h"
#include "services/consent_form.h"

namespace services {
namespace {

// Percent-encodes everything but unreserved characters (RFC 3986), for a mailto: address.
std::string Encode(std::string_view text) {
  std::string out;
  // Bytes are read as unsigned because std::isalnum is undefined for negative values, and so that
  // %02X yields exactly two digits, which hex has room for. UTF-8 text is encoded byte by byte: "a
  // b&c" becomes "a%20b%26c".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

bool IsWebAddress(const std::string& url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

DesktopHooks DesktopHooks::System() {
  DesktopHooks hooks;
  hooks.setClipboard = [](std::string_view text) {
    return engine::desktop::SetClipboardText(text);
  };
  hooks.spawn = [](const std::vector<std::string>& argv) { return engine::desktop::Spawn(argv); };
  hooks.setTitle = [](const std::string&) {};
  hooks.osVersion = [] { return engine::desktop::OsVersion(); };
  return hooks;
}

NativeLayer::NativeLayer(NativeSettings settings, DesktopHooks hooks)
    : settings_(std::move(settings)), hooks_(std::move(hooks)) {}

NativeLayer::~NativeLayer() {
  // The ad's handlers capture this layer, so the ad has to be destroyed before the layer is gone.
  // The network must therefore outlive the layer.
  if (openAdNetwork_ != nullptr && openAd_ != 0) openAdNetwork_->Destroy(openAd_);
}

void NativeLayer::SetReceiver(const std::string& object, Receiver receiver) {
  receivers_[object] = std::move(receiver);
}

void NativeLayer::RemoveReceiver(const std::string& object) {
  receivers_.erase(object);
}

void NativeLayer::Send(std::string object, std::string method, std::string argument) {
  messages_.push_back({std::move(object), std::move(method), std::move(argument)});
}

void NativeLayer::Deliver() {
  // A receiver may send again; those messages wait for the next frame.
  std::deque<Message> now;
  now.swap(messages_);
  for (const Message& m : now) {
    auto it = receivers_.find(m.object);
    if (it == receivers_.end() || !it->second) {
      engine::Log::Warning("native: no object \"" + m.object + "\" for " + m.method);
      continue;
    }
    // Copied because the call may remove or replace its own entry in receivers_, which would
    // destroy the function while it runs.
    Receiver receiver = it->second;
    receiver(m.method, m.argument);
  }
}

void NativeLayer::Update(double realSeconds) {
  launchWindow_ -= realSeconds;
  // The window shrinks whether or not an ad is loading. With 5 seconds left, an ad that is ready
  // after 3 opens by itself, while one ready after 6 waits for ShowOpenAd. Clearing launchAd_
  // first keeps the launch advert from opening again on a later frame.
  if (launchAd_ && launchWindow_ > 0.0 && IsOpenAdAvailable()) {
    launchAd_ = false;
    engine::Log::Info("native: app-open advert at launch");
    ShowOpenAd();
  }
}

void NativeLayer::copyTextToClipboard(const std::string& /*title*/, const std::string& text) {
  if (!hooks_.setClipboard || !hooks_.setClipboard(text))
    engine::Log::Warning("native: no clipboard to copy to");
}

void NativeLayer::SetAdOpen(bool open) {
  launchAd_ = open;
  if (open) ReLoadOpenAds();
}

void NativeLayer::OpenAddress(const std::string& address, const std::string& what) {
  if (!hooks_.spawn || !hooks_.spawn({"xdg-open", address}))
    engine::Log::Warning("native: cannot open " + what);
}

void NativeLayer::JumpAppStore() {
  JumpAppStoreURL(settings_.storePage);
}

void NativeLayer::JumpAppStoreURL(const std::string& url) {
  // Only a web address goes to the opener: nothing else from outside reaches a program.
  if (!IsWebAddress(url)) {
    engine::Log::Warning("native: no store page configured");
    return;
  }
  OpenAddress(url, "the store page");
}

void NativeLayer::SendEmail(const std::string& address, const std::string& subject,
                            const std::string& body, const std::string& errorText) {
  // In a mailto address ? and & introduce and separate header fields, and line breaks separate the
  // headers of a mail, so an address containing one of them is refused rather than encoded.
  if (address.empty() || address.find_first_of("?&\r\n") != std::string::npos) {
    engine::Log::Warning("native: " + errorText);
    return;
  }
  const std::string mailto =
      "mailto:" + Encode(address) + "?subject=" + Encode(subject) + "&body=" + Encode(body);
  if (!hooks_.spawn || !hooks_.spawn({"xdg-open", mailto}))
    engine::Log::Warning("native: " + errorText);
}

std::string NativeLayer::GetAnalyticsInfo() const {
  if (settings_.analyticsKey.empty()) return {};
  return "desktop|" + settings_.analyticsKey + "|" + settings_.analyticsChannel;
}

std::string NativeLayer::GetDeviceID() const {
  return settings_.packageName + "-desktop";
}

void NativeLayer::ReLoadOpenAds() {
  if (openAdNetwork_ == nullptr) return;
  // The old ad goes first, so that a late event from it cannot change openAdReady_ once that flag
  // stands for the new ad.
  if (openAd_ != 0) openAdNetwork_->Destroy(openAd_);
  openAdReady_ = false;
  AdEvents events;
  events.loaded = [this] { openAdReady_ = true; };
  events.loadFailed = [this](std::string_view) { openAd_ = 0; };
  events.closed = [this] { openAdReady_ = false; };
  events.showFailed = events.closed;
  openAd_ = openAdNetwork_->Load(AdFormat::AppOpen, "app-open", std::move(events));
}

bool NativeLayer::IsOpenAdAvailable() const {
  // The flag follows the events, but LocalAdNetwork expires a loaded ad without sending one, so
  // the network itself is asked as well.
  return openAdNetwork_ != nullptr && openAd_ != 0 && openAdReady_ &&
         openAdNetwork_->IsReady(openAd_);
}

void NativeLayer::ShowOpenAd() {
  if (!IsOpenAdAvailable()) return;
  openAdReady_ = false;
  openAdNetwork_->Show(openAd_);
}

void NativeLayer::RequestConsentInfoUpdate(const std::string& replyTo,
                                           const std::string& /*publisherId*/,
                                           bool /*underAgeOfConsent*/,
                                           const std::string& privacyPage) {
  if (consent_ == nullptr) {
    engine::Log::Warning("native: no consent form");
    return;
  }
  // The reply name is captured by value because the answer may come after this call has returned.
  // The layer is captured by pointer and must still exist when the form answers.
  consent_->Request(
      privacyPage, [this, replyTo](const std::string& answer) { Send(replyTo, "OkBack", answer); });
}

bool NativeLayer::ShowPrivacyOptionsForm(const std::string& replyTo,
                                         const std::string& privacyPage) {
  if (consent_ == nullptr) return false;
  consent_->Change(privacyPage,
                   [this, replyTo](const std::string& answer) { Send(replyTo, "OkBack", answer); });
  return true;
}

std::string NativeLayer::GetCountryCode() const {
  return "";
}

void NativeLayer::GetAndroidVersion(const std::string& replyTo) {
  // The real system version goes to the log; the reply carries the configured platformVersion
  // instead.
  if (hooks_.osVersion) engine::Log::Info("native: running on " + hooks_.osVersion());
  Send(replyTo, "ResultOsVersion", std::to_string(settings_.platformVersion));
}

void NativeLayer::SetVibrator(long long milliseconds, int amplitude) {
  engine::Log::Info("native: vibrate " + std::to_string(milliseconds) + " ms at " +
                    std::to_string(amplitude));
}

void NativeLayer::SetBadger(int number, const std::string& /*title*/, const std::string& /*text*/) {
  // A negative count becomes 0, which restores the plain title; a count of 3 appends " (3)".
  badge_ = std::max(0, number);
  const std::string title = badge_ > 0 ? settings_.windowTitle + " (" + std::to_string(badge_) + ")"
                                       : settings_.windowTitle;
  if (hooks_.setTitle) hooks_.setTitle(title);
}

void NativeLayer::SetBrightness(float value) {
  brightness_ = value < 0.0f ? -1.0f : std::min(value, 1.0f);
}

void NativeLayer::GetHeight(const std::string& replyTo) {
  Send(replyTo, "GetFitHeight", "0|0|" + std::to_string(settings_.notchHeight));
}

void NativeLayer::Draw(engine::Canvas& canvas) {
  // The darker the lower the brightness; never fully black, so the game stays visible.
  const float dim = (1.0f - std::max(brightness_, 0.0f)) * 0.8f;
  // The overlay's alpha is 0 at brightness 1, 0.4 at 0.5 and 0.8 at 0. The rectangle reaches 2000
  // units past the 640 x 1136 design on each side, so margins around the design are dimmed with
  // it.
  canvas.FillRect(-2000, -2000, 4640, 5136, engine::Color::Black().WithAlpha(dim));
}

}  // namespace services
