#pragma once
// The pictures of the interface's effects, drawn as shapes: star bursts, falling fireworks,
// fireflies and glints.
#include "ui_framework/ui_effects.h"

namespace engine {
class Canvas;
}  // namespace engine

// Draws one effect at its age in seconds, in the frame of its layer.
void DrawUiEffect(engine::Canvas& c, const UiEffect& e, float age);
