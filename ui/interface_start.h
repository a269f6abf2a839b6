#pragma once
// The interface's part of start-up: the bootstrap's Init hands over to these steps once the
// screen is known. They size the interface root to the usable screen, load the package "Game",
// play the splash window's "show", and when it ends create the main screen and the coin
// overlay. From then on the bootstrap's tick and frame reach them.
#include <string_view>

#include "engine/vector2.h"

class MainScript;

namespace engine {
class Canvas;
class TouchListener;
}  // namespace engine

namespace interface_start {

// The steps the bootstrap's Init runs last (MainScript's interfaceStart link).
void Start(MainScript& script);
// Whether the interface has started (the root is sized and the package loaded).
bool Started();
// Touches for the interface root: design units in, root units out.
engine::TouchListener& Touches();
// The mouse wheel over the interface (design units): scrolls the list under the pointer.
void Wheel(engine::Vector2 position, float steps);
// Draws the interface over whatever the canvas holds; false when it has not started.
bool Draw(engine::Canvas& canvas);
// Whether the splash is still playing.
bool SplashPlaying();
// From the next start on, the start-up opens only the window `name` (a row of WndRegistry, or
// any component of the package) over a plain background, for looking at it; empty: the
// normal start.
void SetPreview(std::string_view name);
// Whether the window asked for with SetPreview was found in the package and opened.
bool PreviewFound();

}  // namespace interface_start
