#pragma once
// Panels that the desktop services draw over the game: full-screen adverts, banners, the
// consent form. They are drawn after the interface, in design units, and the topmost panel
// that blocks input takes every touch while it is shown (the game underneath gets none).
#include <vector>

#include "engine/input.h"

namespace engine {
class Canvas;
}

namespace services {

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Draws the panel; the canvas is in design units (640 x 1136 at the origin).
  virtual void Draw(engine::Canvas& canvas) = 0;
  // A touch in design units; answers whether the panel took it.
  virtual bool OnTouch(const engine::Touch& touch) = 0;
  // Whether the panel covers the game and takes every touch while shown.
  virtual bool Blocking() const = 0;
  // Whether there is anything to draw now.
  virtual bool Visible() const = 0;
};

// The panels in drawing order (later ones on top). Borrowed: each panel's owner removes it
// before it goes.
class OverlayStack final : public engine::TouchListener {
 public:
  void Add(Overlay& overlay);
  void Remove(Overlay& overlay);

  // Draws every visible panel over the frame: `scale` pixels per design unit, the design
  // origin at (offsetX, offsetY) pixels.
  void Draw(engine::Canvas& canvas, float scale, float offsetX, float offsetY) const;
  // Whether a visible panel blocks the game (its ticks and touches wait).
  bool Blocking() const;
  // Gives a touch to the panels, topmost first; answers whether one of them took it (a
  // blocking panel takes every touch).
  bool Take(const engine::Touch& touch);
  // TouchListener: Take, dropping what no panel wants.
  void OnTouch(const engine::Touch& touch) override { Take(touch); }

 private:
  std::vector<Overlay*> overlays_;
};

}  // namespace services
