/*
 * Holds borrowed panels in one list that serves two orders: drawing walks it forwards so later
 * panels land on top, and touches walk it backwards so the panel seen on top answers first.
 */
#include "services/overlay.h"

#include <algorithm>

#include "engine/canvas.h"

namespace services {

void OverlayStack::Add(Overlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
    overlays_.push_back(&overlay);
}

void OverlayStack::Remove(Overlay& overlay) {
  std::erase(overlays_, &overlay);
}

void OverlayStack::Draw(engine::Canvas& canvas, float scale, float offsetX, float offsetY) const {
  for (Overlay* overlay : overlays_) {
    if (!overlay->Visible()) continue;
    canvas.Save();
    canvas.Translate(offsetX, offsetY);
    canvas.Scale(scale, scale);
    overlay->Draw(canvas);
    canvas.Restore();
  }
}

bool OverlayStack::Blocking() const {
  return std::any_of(overlays_.begin(), overlays_.end(),
                     [](const Overlay* o) { return o->Visible() && o->Blocking(); });
}

bool OverlayStack::Take(const engine::Touch& touch) {
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
    Overlay* overlay = *it;
    if (!overlay->Visible()) continue;
    // OnTouch comes first, so a blocking panel still gets to react to a touch that it takes either
    // way.
    if (overlay->OnTouch(touch) || overlay->Blocking()) return true;
  }
  return false;
}

}  // namespace services
