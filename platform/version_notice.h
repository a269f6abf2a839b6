#pragma once
// Tells the player that the store has a newer version than the one running: the version banner
// over the main screen, opened on the first frame with the main screen up. Told at most once
// per run. The banner itself is the interface's (PlatformLinks::ShowVersionBanner).
#include <memory>
#include <optional>

#include "engine/scene.h"

class VersionNotice : public engine::Component {
 public:
  VersionNotice();
  ~VersionNotice() override;
  static VersionNotice* inst();

  // Remembers `newest`; the banner opens on the first frame with the main screen up.
  void Tell(float newest);
  // Every drawn frame: opens the banner when one is due and the main screen shows.
  void Update() override;

 private:
  std::optional<float> pending_;
  std::shared_ptr<void> banner_;
};
