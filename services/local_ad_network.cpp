/*
 * Simulates an advertising network in memory: each request becomes an ad that counts down in
 * Update, answers through its event handlers and is drawn as a house advert. Load stores the ad in
 * ads_ and returns a handle; Update makes it Ready or failed, and Show makes a banner visible or
 * opens a full-screen ad in panel_. Full-screen ads shown while panel_ is taken queue in waiting_
 * until ClosePanel frees it. Handlers may call back in and change ads_, so a pointer or reference
 * into it must not be used after an event has fired.
 */
#include "services/local_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/log.h"
#include "services/house_ad_painter.h"

namespace services {
namespace {

// Used with the same index as LocalAdSettings::formats, so the order has to follow the numeric
// values of AdFormat; swapping two names would give one format the settings of the other.
constexpr const char* kFormatNames[kAdFormatCount] = {
    "banner", "medium_rectangle", "interstitial", "rewarded", "rewarded_interstitial", "app_open"};

bool IsFullScreen(AdFormat format) {
  return format != AdFormat::Banner && format != AdFormat::MediumRectangle;
}

bool IsRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// Calls one event with a copy of its handler: the handler may load or destroy ads.
template <class... Args>
void Fire(const std::function<void(Args...)>& handler, Args... args) {
  if (!handler) return;
  auto copy = handler;
  copy(args...);
}

void ReadSeconds(const engine::Json& json, const char* key, double& out) {
  auto it = json.find(key);
  if (it == json.end()) return;
  // The comparison also rejects NaN, so a bad value leaves the default in place. Zero is accepted:
  // a load time of 0 answers on the next Update.
  if (auto v = engine::JsonAs<double>(*it); v && *v >= 0.0) out = *v;
}

}  // namespace

std::array<AdBehaviour, kAdFormatCount> LocalAdSettings::Defaults() {
  std::array<AdBehaviour, kAdFormatCount> formats{};
  for (AdBehaviour& b : formats) b.loadSeconds = 1.5;
  formats[static_cast<int>(AdFormat::Interstitial)].watchSeconds = 3.0;
  formats[static_cast<int>(AdFormat::AppOpen)].watchSeconds = 2.0;
  formats[static_cast<int>(AdFormat::Rewarded)].watchSeconds = 5.0;
  formats[static_cast<int>(AdFormat::RewardedInterstitial)].watchSeconds = 5.0;
  return formats;
}

LocalAdSettings LocalAdSettings::FromJson(std::string name, const engine::Json& formats) {
  LocalAdSettings settings;
  settings.name = std::move(name);
  if (!formats.is_object()) return settings;
  for (int i = 0; i < kAdFormatCount; ++i) {
    auto it = formats.find(kFormatNames[i]);
    if (it == formats.end() || !it->is_object()) continue;
    AdBehaviour& b = settings.formats[i];
    if (auto outcome = it->find("outcome"); outcome != it->end() && outcome->is_string()) {
      const std::string text = outcome->get<std::string>();
      if (text == "fill") b.outcome = AdBehaviour::Outcome::Fill;
      if (text == "no_fill") b.outcome = AdBehaviour::Outcome::NoFill;
      if (text == "fail") b.outcome = AdBehaviour::Outcome::Fail;
    }
    ReadSeconds(*it, "load_seconds", b.loadSeconds);
    ReadSeconds(*it, "expire_seconds", b.expireSeconds);
    ReadSeconds(*it, "watch_seconds", b.watchSeconds);
  }
  return settings;
}

LocalAdNetwork::LocalAdNetwork(LocalAdSettings settings)
    : settings_(std::move(settings)), painter_(std::make_unique<HouseAdPainter>()) {}

LocalAdNetwork::~LocalAdNetwork() = default;

LocalAdNetwork::Ad* LocalAdNetwork::Find(AdHandle ad) {
  auto it = std::find_if(ads_.begin(), ads_.end(), [ad](const Ad& a) { return a.handle == ad; });
  return it == ads_.end() ? nullptr : &*it;
}

const LocalAdNetwork::Ad* LocalAdNetwork::Find(AdHandle ad) const {
  return const_cast<LocalAdNetwork*>(this)->Find(ad);
}

const AdBehaviour& LocalAdNetwork::BehaviourOf(AdFormat format) const {
  return settings_.formats[static_cast<int>(format)];
}

void LocalAdNetwork::SetBehaviour(AdFormat format, const AdBehaviour& behaviour) {
  settings_.formats[static_cast<int>(format)] = behaviour;
}

void LocalAdNetwork::StartLoading(Ad& ad, double seconds) {
  ad.state = State::Loading;
  ad.timer = seconds;
  // Counts reloads and retries that the network starts itself, not just calls of Load.
  ++requests_;
}

AdHandle LocalAdNetwork::Load(AdFormat format, const std::string& /*unitId*/, AdEvents events) {
  Ad ad;
  ad.handle = nextHandle_++;
  ad.format = format;
  ad.events = std::move(events);
  ad.card = nextCard_++;
  // The wait is fixed here, but Answer reads the outcome when it runs out, so a SetBehaviour in
  // between still decides between fill and failure. No event fires in this method, so the caller
  // has the handle before the answer comes.
  StartLoading(ad, BehaviourOf(format).loadSeconds);
  ads_.push_back(std::move(ad));
  return ads_.back().handle;
}

bool LocalAdNetwork::IsReady(AdHandle handle) const {
  const Ad* ad = Find(handle);
  return ad != nullptr && ad->state == State::Ready;
}

bool LocalAdNetwork::Show(AdHandle handle) {
  Ad* ad = Find(handle);
  if (ad == nullptr) return false;
  if (!IsFullScreen(ad->format)) {
    // A banner may be shown before it has loaded: the flag is kept, and Draw picks the ad up once
    // it is Ready.
    ad->visible = true;
    return true;
  }
  if (ad->state != State::Ready) {
    const AdEvents events = ad->events;
    Fire(events.showFailed);
    return true;
  }
  // Marked Shown even while it queues, so Update cannot expire it and a second Show reports
  // showFailed instead of queueing it twice.
  ad->state = State::Shown;
  if (panel_.handle != 0) {
    // One advert at a time: this one opens when the one on screen is closed.
    waiting_.push_back(handle);
    return true;
  }
  OpenPanel(*ad);
  return true;
}

void LocalAdNetwork::OpenPanel(Ad& ad) {
  // The panel holds its own format, length and card, so it can run on after its ad is destroyed.
  // It is filled before the events fire: a handler that shows another full-screen ad then finds
  // the screen taken, and that ad queues.
  panel_ = Panel{ad.handle, ad.format, 0.0, BehaviourOf(ad.format).watchSeconds, false, ad.card};
  const AdEvents events = ad.events;  // the handlers may destroy the ad
  Fire(events.opened);
  Fire(events.impression);
}

void LocalAdNetwork::Hide(AdHandle handle) {
  if (Ad* ad = Find(handle)) ad->visible = false;
}

void LocalAdNetwork::SetEdge(AdHandle handle, AdEdge edge) {
  if (Ad* ad = Find(handle)) ad->edge = edge;
}

void LocalAdNetwork::Destroy(AdHandle handle) {
  std::erase_if(ads_, [handle](const Ad& a) { return a.handle == handle; });
  // A destroyed ad that is on screen stays until closed, but reports nothing more.
}

void LocalAdNetwork::Answer(Ad& ad) {
  const AdBehaviour& b = BehaviourOf(ad.format);
  // The handle and events are copied up front because loadFailed may load a new ad, and growing
  // ads_ would invalidate the reference. The Destroy at the end goes by handle for the same
  // reason.
  const AdHandle handle = ad.handle;
  const AdEvents events = ad.events;
  if (b.outcome == AdBehaviour::Outcome::Fill) {
    ad.state = State::Ready;
    ad.timer = 0.0;
    Fire(events.loaded);
    return;
  }
  const bool selfLoading = settings_.reloadsItself && IsRewarded(ad.format);
  if (selfLoading) {
    StartLoading(ad, settings_.retrySeconds);
  } else {
    ad.state = State::Spent;
  }
  Fire(events.loadFailed,
       std::string_view(b.outcome == AdBehaviour::Outcome::NoFill ? "no fill" : "network error"));
  if (!selfLoading) Destroy(handle);
}

void LocalAdNetwork::Update(double realSeconds) {
  // The negated test turns NaN into 0 as well as negative steps; a NaN added to a timer would stay
  // there and defeat its comparisons.
  if (!(realSeconds > 0.0)) realSeconds = 0.0;
  painter_->Update(realSeconds);
  // Handlers may add or remove ads: walk by handle.
  std::vector<AdHandle> handles;
  handles.reserve(ads_.size());
  for (const Ad& ad : ads_) handles.push_back(ad.handle);
  for (AdHandle handle : handles) {
    Ad* ad = Find(handle);
    if (ad == nullptr) continue;
    if (ad->state == State::Loading) {
      ad->timer -= realSeconds;
      if (ad->timer <= 0.0) Answer(*ad);
    } else if (ad->state == State::Ready && IsFullScreen(ad->format)) {
      ad->timer += realSeconds;
      const double expire = BehaviourOf(ad->format).expireSeconds;
      // Expiry fires no event, so the owner learns of it from IsReady or from showFailed. With
      // expireSeconds at 30, an ad is dropped once its age passes 30; with 0 it stays Ready.
      if (expire > 0.0 && ad->timer > expire) {
        // Dropped by the network: a later show fails.
        ad->state = State::Spent;
      }
    }
  }
  // Skipping a finished panel makes FinishPanel run once per panel, so a reward is given once.
  if (panel_.handle != 0 && focused_ && !panel_.finished) {
    panel_.elapsed += realSeconds;
    if (panel_.elapsed >= panel_.length) FinishPanel();
  }
}

void LocalAdNetwork::FinishPanel() {
  // Set before the reward goes out, so a handler that closes the panel at once is not treated as
  // leaving the video early.
  panel_.finished = true;
  panel_.elapsed = panel_.length;
  if (!IsRewarded(panel_.format)) return;
  engine::Log::Info("ads: rewarded video watched to the end");
  if (Ad* ad = Find(panel_.handle)) {
    const AdEvents events = ad->events;
    Fire(events.rewarded);
  }
}

double LocalAdNetwork::PanelRemaining() const {
  if (panel_.handle == 0) return 0.0;
  return std::max(0.0, panel_.length - panel_.elapsed);
}

bool LocalAdNetwork::CanClose() const {
  if (panel_.handle == 0) return false;
  // A video may be left at any time (without its reward); other adverts after the countdown.
  return IsRewarded(panel_.format) || panel_.finished;
}

void LocalAdNetwork::ClosePanel() {
  if (!CanClose()) return;
  const Panel closing = panel_;
  // Emptied before the closed event, so a handler that shows another ready ad gets the screen at
  // once. The loop at the end then finds the panel taken and leaves the queue for the next close.
  panel_ = Panel{};
  if (IsRewarded(closing.format) && !closing.finished) {
    engine::Log::Info("ads: rewarded video closed before the end: no reward");
    painter_->ShowNotice("Video not finished: no reward");
  }
  if (Ad* ad = Find(closing.handle)) {
    const AdEvents events = ad->events;
    if (settings_.reloadsItself && IsRewarded(ad->format)) {
      StartLoading(*ad, BehaviourOf(ad->format).loadSeconds);
    } else {
      ad->state = State::Spent;
    }
    Fire(events.closed);
  }
  // The next advert that waited for the screen.
  while (panel_.handle == 0 && !waiting_.empty()) {
    const AdHandle next = waiting_.front();
    waiting_.erase(waiting_.begin());
    if (Ad* ad = Find(next)) OpenPanel(*ad);
  }
}

bool LocalAdNetwork::BannerShown(AdFormat format, AdEdge edge) const {
  return std::any_of(ads_.begin(), ads_.end(), [&](const Ad& a) {
    return a.format == format && a.visible && a.state == State::Ready &&
           (format == AdFormat::MediumRectangle || a.edge == edge);
  });
}

bool LocalAdNetwork::Visible() const {
  if (panel_.handle != 0 || painter_->NoticeShown()) return true;
  return std::any_of(ads_.begin(), ads_.end(), [](const Ad& a) {
    return !IsFullScreen(a.format) && a.visible && a.state == State::Ready;
  });
}

LocalAdNetwork::Box LocalAdNetwork::CloseButton() {
  // Has to stay square, because Draw passes the width alone as closeSize. It spans x from 540 to
  // 620, which leaves 20 units to the right edge of the 640-wide design.
  return {540.0f, 30.0f, 80.0f, 80.0f};
}

LocalAdNetwork::Box LocalAdNetwork::MediumRectangleBox() {
  // 300 x 250 scaled by 1.5 gives 450 x 375, and 95 units on either side centre it in 640. It ends
  // at y = 120 + 375 = 495.
  return {95.0f, 120.0f, 450.0f, 375.0f};
}

LocalAdNetwork::Box LocalAdNetwork::BannerBox(AdFormat format, AdEdge edge) const {
  if (format == AdFormat::MediumRectangle) return MediumRectangleBox();
  if (edge == AdEdge::Top) return {0.0f, 0.0f, 640.0f, kBannerHeight};
  return {0.0f, bottomTop_, 640.0f, bottomHeight_};
}

void LocalAdNetwork::Draw(engine::Canvas& canvas) {
  for (const Ad& ad : ads_) {
    if (IsFullScreen(ad.format) || !ad.visible || ad.state != State::Ready) continue;
    const Box box = BannerBox(ad.format, ad.edge);
    painter_->DrawBanner(canvas, box.x, box.y, box.w, box.h, ad.card, settings_.name);
  }
  if (panel_.handle != 0) {
    HouseAdPainter::PanelView view;
    view.rewarded = IsRewarded(panel_.format);
    view.remaining = PanelRemaining();
    // A length of 0 counts as complete, which avoids a division by zero; 2 seconds of 5 give 0.4.
    view.progress = panel_.length > 0.0 ? panel_.elapsed / panel_.length : 1.0;
    view.finished = panel_.finished;
    view.canClose = CanClose();
    view.card = panel_.card;
    // The panel says which consent the advert was chosen under.
    view.network = settings_.name;
    if (personalised_) view.network += *personalised_ ? " · personalised" : " · not personalised";
    const Box close = CloseButton();
    view.closeX = close.x;
    view.closeY = close.y;
    view.closeSize = close.w;
    painter_->DrawPanel(canvas, view);
  }
  painter_->DrawNotice(canvas);
}

bool LocalAdNetwork::OnTouch(const engine::Touch& touch) {
  if (panel_.handle != 0) {
    // The button acts when the touch ends inside it, wherever the touch began. Other touches are
    // swallowed too while a panel is open, so the game beneath gets none of them.
    if (touch.phase == engine::TouchPhase::Ended &&
        CloseButton().Contains(touch.position.x, touch.position.y)) {
      ClosePanel();
    }
    return true;
  }
  // A tap on a banner is a click; the game underneath does not get it.
  for (const Ad& ad : ads_) {
    if (IsFullScreen(ad.format) || !ad.visible || ad.state != State::Ready) continue;
    if (!BannerBox(ad.format, ad.edge).Contains(touch.position.x, touch.position.y)) continue;
    if (touch.phase == engine::TouchPhase::Ended) {
      const AdEvents events = ad.events;
      // The method returns right after this event instead of going on through ads_, which the
      // handler may have changed.
      Fire(events.clicked);
    }
    return true;
  }
  return false;
}

}  // namespace services
