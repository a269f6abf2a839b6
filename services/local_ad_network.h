#pragma once
// A local advertising network: it fills requests with the game's own house adverts after a
// short load, draws banners in their places and full-screen adverts as panels with a
// countdown and a close button, and can be told per format to fail, to have no fill, to load
// slowly or to let a loaded ad expire early, so that every path of the ad units can be tried.
//
// Times are real seconds: adverts keep running while the game is paused. While the window
// is away (SetFocus(false)) a running video stands still, as a phone pauses it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "services/ad_network.h"
#include "services/overlay.h"

namespace services {

class HouseAdPainter;

// How the network answers for one format.
struct AdBehaviour {
  enum class Outcome { Fill, NoFill, Fail };
  Outcome outcome = Outcome::Fill;
  double loadSeconds = 1.5;    // from the request to its answer
  double expireSeconds = 0.0;  // a loaded ad not shown within this is dropped; 0: never
  // Rewarded kinds: length of the video. Interstitials and app-open adverts: time before the
  // close button appears.
  double watchSeconds = 5.0;
};

struct LocalAdSettings {
  std::string name = "house";  // shown in the corner of its adverts
  std::array<AdBehaviour, kAdFormatCount> formats = Defaults();
  // Rewarded videos load again by themselves after each show or failure (as a mediation
  // network does); otherwise each load is one request of the unit.
  bool reloadsItself = false;
  double retrySeconds = 10.0;  // the wait after a failed load of a self-loading video

  static std::array<AdBehaviour, kAdFormatCount> Defaults();
  // Reads {"<format>": {"outcome": "fill"|"no_fill"|"fail", "load_seconds": s,
  // "expire_seconds": s, "watch_seconds": s}, ...} over the defaults; formats are "banner",
  // "medium_rectangle", "interstitial", "rewarded", "rewarded_interstitial", "app_open".
  // Members of the wrong type keep their default.
  static LocalAdSettings FromJson(std::string name, const engine::Json& formats);
};

class LocalAdNetwork final : public AdNetwork, public Overlay {
 public:
  explicit LocalAdNetwork(LocalAdSettings settings);
  ~LocalAdNetwork() override;

  // AdNetwork
  AdHandle Load(AdFormat format, const std::string& unitId, AdEvents events) override;
  bool IsReady(AdHandle ad) const override;
  bool Show(AdHandle ad) override;
  void Hide(AdHandle ad) override;
  void SetEdge(AdHandle ad, AdEdge edge) override;
  void Destroy(AdHandle ad) override;
  void Update(double realSeconds) override;
  void SetPersonalised(bool personalised) override { personalised_ = personalised; }
  // The consent last given; nullopt before any.
  std::optional<bool> Personalised() const { return personalised_; }

  // Overlay: banners and the open full-screen panel.
  void Draw(engine::Canvas& canvas) override;
  bool OnTouch(const engine::Touch& touch) override;
  bool Blocking() const override { return panel_.handle != 0; }
  bool Visible() const override;

  // While the window is away a running video or countdown stands still.
  void SetFocus(bool focused) { focused_ = focused; }
  void SetBehaviour(AdFormat format, const AdBehaviour& behaviour);
  const LocalAdSettings& Settings() const { return settings_; }

  // The full-screen panel: whether one is open, its format, the seconds left of its video or
  // countdown, whether its close button is shown; ClosePanel is that button.
  bool PanelOpen() const { return panel_.handle != 0; }
  AdFormat PanelFormat() const { return panel_.format; }
  double PanelRemaining() const;
  bool CanClose() const;
  void ClosePanel();
  // Whether a banner of this format is shown at `edge`.
  bool BannerShown(AdFormat format, AdEdge edge) const;
  // Load requests made so far, and ads alive now.
  int Requests() const { return requests_; }
  int AdsAlive() const { return static_cast<int>(ads_.size()); }

  // Where the panel's close button and a banner of a format at an edge are, in design units.
  struct Box {
    float x, y, w, h;
    bool Contains(float px, float py) const {
      return px >= x && py >= y && px < x + w && py < y + h;
    }
  };
  static Box CloseButton();
  // The large banner (a 300 x 250 advert, drawn larger) stands near the top, over the upper
  // part of the screen: a window that asks for it lays itself out below this box.
  static Box MediumRectangleBox();
  Box BannerBox(AdFormat format, AdEdge edge) const;
  // Where the bottom banner's strip starts, in design units (below the design when the
  // window keeps a strip for it; 1136 - 60 over the design otherwise).
  void SetBottomStrip(float top, float height) {
    bottomTop_ = top;
    bottomHeight_ = height;
  }
  static constexpr float kBannerHeight = 60.0f;

 private:
  enum class State { Loading, Ready, Shown, Spent };
  struct Ad {
    AdHandle handle = 0;
    AdFormat format = AdFormat::Banner;
    AdEvents events;
    State state = State::Loading;
    double timer = 0.0;  // Loading: seconds to the answer; Ready: seconds since loaded
    bool visible = false;
    AdEdge edge = AdEdge::Top;
    int card = 0;  // which house advert it shows
  };
  struct Panel {
    AdHandle handle = 0;
    AdFormat format = AdFormat::Interstitial;
    double elapsed = 0.0;
    double length = 0.0;
    bool finished = false;  // watched to the end / countdown over
    int card = 0;
  };

  Ad* Find(AdHandle ad);
  const Ad* Find(AdHandle ad) const;
  const AdBehaviour& BehaviourOf(AdFormat format) const;
  void StartLoading(Ad& ad, double seconds);
  void Answer(Ad& ad);
  void FinishPanel();
  void OpenPanel(Ad& ad);

  LocalAdSettings settings_;
  std::vector<Ad> ads_;
  Panel panel_;
  std::vector<AdHandle> waiting_;  // full-screen adverts shown while another was open
  AdHandle nextHandle_ = 1;
  int nextCard_ = 0;
  int requests_ = 0;
  bool focused_ = true;
  std::optional<bool> personalised_;
  float bottomTop_ = 1136.0f - kBannerHeight;
  float bottomHeight_ = kBannerHeight;
  std::unique_ptr<HouseAdPainter> painter_;
};

}  // namespace services
