#pragma once
// The desktop's stand-ins for what a phone gives the game from outside, for one run: the two
// local ad networks, the consent form, the native layer and the analytics queue, connected to
// the bridge and the advert orchestrator (the screens' links to them: app/wiring.cpp).
#include <memory>

#include "engine/input.h"
#include "services/overlay.h"

namespace engine {
class Backend;
class Canvas;
class GameObject;
}  // namespace engine

namespace services {
class Analytics;
class ConsentForm;
class LocalAdNetwork;
class NativeLayer;
}  // namespace services

class DesktopUtils;

struct DesktopServiceOptions {
  bool adsEnabled = true;   // false: no advert is loaded or shown, no consent is asked
  bool realDesktop = true;  // false: clipboard and opener do nothing (headless runs)
};

class DesktopServices {
 public:
  // Reads the configuration (ad behaviour, ids, endpoints) and makes the services.
  explicit DesktopServices(const DesktopServiceOptions& options);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Connects the bridge, the analytics wrapper and the screens' links to the services, and
  // adds the advert orchestrator to the root object `main`.
  void Attach(DesktopUtils& bridge, engine::GameObject& main, engine::Backend& backend);
  // Undoes Attach (before the scene goes).
  void Detach();

  // Once per frame, before the scene's frame: answers of the native layer, advert time,
  // analytics sending, the window's focus.
  void Frame(engine::Backend& backend);
  // A panel covers the game: ticks and touches wait (an advert pauses the game).
  bool Blocking() const { return overlays_.Blocking(); }
  // Touches go to the panels first; answers the listener for the rest, or null when a panel
  // takes them all.
  engine::TouchListener& Touches() { return overlays_; }
  services::OverlayStack& Overlays() { return overlays_; }
  // Draws the panels over the frame.
  void Draw(engine::Canvas& canvas) const;

  services::LocalAdNetwork* Primary() { return primary_.get(); }
  services::LocalAdNetwork* Secondary() { return secondary_.get(); }
  services::ConsentForm* Consent() { return consent_.get(); }
  services::NativeLayer* Native() { return native_.get(); }
  services::Analytics* AnalyticsQueue() { return analytics_.get(); }

 private:
  DesktopServiceOptions options_;
  std::unique_ptr<services::LocalAdNetwork> primary_;
  std::unique_ptr<services::LocalAdNetwork> secondary_;
  std::unique_ptr<services::ConsentForm> consent_;
  std::unique_ptr<services::NativeLayer> native_;
  std::unique_ptr<services::Analytics> analytics_;
  services::OverlayStack overlays_;
  DesktopUtils* bridge_ = nullptr;
  bool focused_ = true;
};
