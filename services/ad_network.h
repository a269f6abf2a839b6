#pragma once
// An advertising network as the game's ad units see it: load an ad of one format for a unit
// id, learn through events whether it filled, show it, hide it, forget it. The desktop has no
// advertising network of its own; LocalAdNetwork (local_ad_network.h) stands in for both of
// the phone's, with house adverts drawn by the game.
//
// Events are called on the main thread, from the network's Update() or from the touch that
// closes an ad; a handler should only record what happened.
#include <functional>
#include <string>
#include <string_view>

namespace services {

enum class AdFormat {
  Banner,                // a strip at the top or bottom edge
  MediumRectangle,       // a 300 x 250 box near the top
  Interstitial,          // full screen, closable after a short countdown
  Rewarded,              // full screen video; rewarded when watched to the end
  RewardedInterstitial,  // the same, offered without asking first
  AppOpen,               // full screen when the app opens or returns
};
inline constexpr int kAdFormatCount = 6;

enum class AdEdge { Top, Bottom };

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(std::string_view why)> loadFailed;  // "no fill" or the error
  std::function<void()> opened;                          // a full-screen ad covers the game
  std::function<void()> showFailed;                      // it could not be shown
  std::function<void()> impression;                      // the network counted a view
  std::function<void()> rewarded;                        // watched to the end
  std::function<void()> closed;                          // the player closed it
  std::function<void()> clicked;
};

// A loaded or loading ad of one network; 0 is none.
using AdHandle = int;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Starts loading an ad; `loaded` or `loadFailed` follows from a later Update().
  virtual AdHandle Load(AdFormat format, const std::string& unitId, AdEvents events) = 0;
  // The ad is loaded and can be shown.
  virtual bool IsReady(AdHandle ad) const = 0;
  // A full-screen ad opens (or `showFailed` follows); a banner becomes visible. False when
  // the handle is unknown.
  virtual bool Show(AdHandle ad) = 0;
  // A banner is hidden (it stays loaded).
  virtual void Hide(AdHandle ad) = 0;
  virtual void SetEdge(AdHandle ad, AdEdge edge) = 0;
  // The network forgets the ad; its events are not called again.
  virtual void Destroy(AdHandle ad) = 0;
  // Lets time pass: `realSeconds` of the last drawn frame.
  virtual void Update(double realSeconds) = 0;
  // The player's consent: whether adverts may be chosen with data about the device. Applies
  // to the adverts requested from then on.
  virtual void SetPersonalised(bool personalised) = 0;
};

}  // namespace services
