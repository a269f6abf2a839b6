#pragma once
// Between the browser's text layouts and its canvas (engine/web only).
#include "engine/canvas_color.h"

namespace engine {
class TextLayout;
}

namespace engine::web {

// Draws a laid-out text on the canvas of handle `canvas` with the top-left of its box at
// (x, y); an outline of `outlineWidth` units (0: none) under the fill.
void DrawLayout(int canvas, const TextLayout& layout, float x, float y, Color fill,
                float outlineWidth, Color outline);

}  // namespace engine::web
