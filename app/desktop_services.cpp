/*
 * Creates the desktop's services, links them to the game and drives them frame by frame. The
 * constructor only builds the objects from the configuration and joins them to each other; Attach
 * then hands them to the bridge and the analytics wrapper and adds the advert component, and
 * Detach withdraws the bridge and analytics links. Between those two calls, Frame advances the
 * services by real time and passes on focus changes, while Draw paints their panels in design
 * units.
 */
#include "app/desktop_services.h"

#include <algorithm>

#include "ads/ads_status.h"
#include "ads/tarn_utils_ads.h"
#include "app/wiring.h"
#include "engine/backend.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/config.h"
#include "engine/data_folder.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "platform/analyse_utils.h"
#include "platform/sdk_utils.h"
#include "services/analytics.h"
#include "services/consent_form.h"
#include "services/local_ad_network.h"
#include "services/native_layer.h"

namespace {

services::NativeSettings NativeFromConfig(const engine::Config& config) {
  services::NativeSettings native;
  native.notchHeight = config.NotchHeight();
  native.platformVersion = config.PlatformVersion();
  native.storePage = config.StorePage();
  native.packageName = config.PackageName();
  native.analyticsKey = config.GetString("analytics_key");
  // Sending needs an account; a configured endpoint without a key uses the desktop's own.
  if (native.analyticsKey.empty() && !config.GetString("analytics_endpoint").empty())
    native.analyticsKey = "desktop";
  native.analyticsChannel = config.GetString("analytics_channel", "desktop");
  return native;
}

}  // namespace

DesktopServices::DesktopServices(const DesktopServiceOptions& options) : options_(options) {
  const engine::Config& config = engine::Config::inst();
  const engine::Json networks = config.GetJson("ad_networks");
  // A missing or non-object "ad_networks" entry still yields settings: FromJson then receives a
  // default-constructed value together with the network's name.
  auto settingsOf = [&](const char* name) {
    engine::Json formats;
    if (networks.is_object() && networks.contains(name)) formats = networks[name];
    return services::LocalAdSettings::FromJson(name, formats);
  };
  primary_ = std::make_unique<services::LocalAdNetwork>(settingsOf("primary"));
  services::LocalAdSettings second = settingsOf("secondary");
  // Set after the configuration is read, so no entry there can change it for the second network.
  second.reloadsItself = true;
  secondary_ = std::make_unique<services::LocalAdNetwork>(std::move(second));

  services::DesktopHooks hooks = services::DesktopHooks::System();
  // Both hooks are replaced before they are copied or moved below, so in a headless run the
  // consent form's links go to the same do-nothing opener as the native layer's.
  if (!options_.realDesktop) {
    hooks.setClipboard = [](std::string_view) { return false; };
    hooks.spawn = [](const std::vector<std::string>&) { return false; };
  }
  // Copied before hooks is moved into the native layer, because the consent form needs the opener
  // too and could not rely on a moved-from function.
  auto spawn = hooks.spawn;
  native_ = std::make_unique<services::NativeLayer>(NativeFromConfig(config), std::move(hooks));
  consent_ = std::make_unique<services::ConsentForm>(engine::SettingsStore::inst(),
                                                     [spawn](const std::string& address) {
                                                       spawn({"xdg-open", address});
                                                     });
  native_->SetConsentForm(consent_.get());
  if (options_.adsEnabled) native_->SetAdNetwork(primary_.get());

  services::Analytics::Settings analytics;
  if (auto path = engine::DataFolder::FilePath("analytics-queue.jsonl"))
    analytics.queuePath = *path;
  analytics.endpoint = config.GetString("analytics_endpoint");
  const int capacity = config.GetInt("analytics_capacity", 0);
  // Zero, a negative number or a missing entry keeps the queue's own default. The test comes
  // before the cast, which would turn -1 into a huge size.
  if (capacity > 0) analytics.capacity = static_cast<std::size_t>(capacity);
  analytics_ = std::make_unique<services::Analytics>(std::move(analytics), services::EnginePost());

  // A window with adverts keeps a strip below the game for the bottom banner, so that the
  // banner covers none of the game's buttons.
  if (options_.adsEnabled)
    engine::Screen::inst().SetBottomStrip(services::LocalAdNetwork::kBannerHeight);

  // The stack is declared after the services in the class, so it is destroyed before the objects
  // registered here.
  overlays_.Add(*primary_);
  overlays_.Add(*secondary_);
  overlays_.Add(*consent_);
  overlays_.Add(*native_);
}

// Detach returns at once when it has already run, so calling it earlier by hand is fine.
DesktopServices::~DesktopServices() {
  Detach();
}

// The title hook captures the backend by reference, so the backend must outlive any title change.
void DesktopServices::Attach(DesktopUtils& bridge, engine::GameObject& main,
                             engine::Backend& backend) {
  bridge_ = &bridge;
  bridge.SetNative(native_.get());
  AnalyseUtils::SetService(analytics_.get());
  AnalyseUtils::Start();
  services::NativeLayer* native = native_.get();
  // The badge is the window title's count.
  native->SetTitleHook([&backend](const std::string& title) { backend.SetTitle(title); });

  // Must run before _PublisherId is read below.
  AdsData::Load();
  AdServices ads;
  ads.primary = primary_.get();
  ads.secondary = secondary_.get();
  ads.native = native;
  // Goes through the static wrapper, so the advert component holds no pointer to the queue itself.
  ads.event = [](std::string_view event, std::string_view label) {
    AnalyseUtils::Event(event, label);
  };
  ads.enabled = options_.adsEnabled;
  ads.publisherId = AdsData::_PublisherId;
  ads.privacyPage = engine::Config::inst().PrivacyPage();
  // No advert the player did not ask for within a minute of another, none on the first launch.
  ads.minGapSeconds = std::max(0, engine::Config::inst().GetInt("ad_min_gap_seconds", 60));
  // The component is added even when adverts are off; its enabled field then carries that choice.
  ads.quietFirstLaunch = true;
  main.AddComponent<TarnUtilsAds>(std::move(ads));

  WireDesktopServices();
}

void DesktopServices::Detach() {
  // A null bridge means never attached or already detached, which makes a second call harmless.
  if (bridge_ == nullptr) return;
  bridge_->SetNative(nullptr);
  bridge_ = nullptr;
  AnalyseUtils::SetService(nullptr);
  UnwireDesktopServices();
}

void DesktopServices::Frame(engine::Backend& backend) {
  // Unscaled time keeps adverts and sending in step with real seconds, whatever the game's time
  // scale is.
  const double dt = engine::Clock::inst().UnscaledDeltaTime();
  native_->Deliver();
  native_->Update(dt);
  primary_->Update(dt);
  secondary_->Update(dt);
  analytics_->Update(dt);
  const bool focused = backend.HasFocus();
  // Only a change is reported. The field starts as true, so a window that opens without focus
  // reports the loss on its first frame.
  if (focused != focused_) {
    focused_ = focused;
    primary_->SetFocus(focused);
    secondary_->SetFocus(focused);
    if (TarnUtilsAds::inst != nullptr) TarnUtilsAds::inst->OnApplicationFocus(focused);
  }
}

void DesktopServices::Draw(engine::Canvas& canvas) const {
  const engine::Screen& screen = engine::Screen::inst();
  const engine::Vector2 offset = screen.DesignOffset();
  if (const int strip = screen.BottomStripHeight(); strip > 0) {
    const float scale = screen.ContentScale();
    // Converts window pixels to design units. With a height of 1000, a strip of 100, an offset of
    // 20 and a scale of 2, the strip starts at (1000 - 100 - 20) / 2 = 440 and is 50 high.
    const float top = (static_cast<float>(screen.Height() - strip) - offset.y) / scale;
    primary_->SetBottomStrip(top, static_cast<float>(strip) / scale);
    secondary_->SetBottomStrip(top, static_cast<float>(strip) / scale);
  }
  overlays_.Draw(canvas, screen.ContentScale(), offset.x, offset.y);
}
