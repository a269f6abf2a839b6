#pragma once
// Keyboard and gamepad focus over the buttons of one window: Tab and the arrows move a visible
// ring from button to button, Enter presses the one it is on as a tap would. The focus is
// hidden until a key moves it and again after a touch, so that mouse players never see it.
#include <vector>

#include "engine/vector2.h"

namespace engine {
class Canvas;
}

namespace gui {

class GComponent;
class GObject;

namespace focus {

enum class Move { Next, Previous, Left, Right, Up, Down };

// What a player can press in `window`, in reading order (top to bottom, then left to right):
// its shown, touchable buttons, the items of its lists and the other objects that take clicks
// (not the dimmed area that closes a dialog).
std::vector<GObject*> Targets(GComponent& window);
// Moves the focus within `window` and shows it; with no focus yet (or one in another window)
// it lands on the first target (the last for Previous). Answers whether anything has it.
bool Step(GComponent& window, Move move);
// Puts the focus on `target` (a target of `window`), shown.
void Set(GComponent& window, GObject* target);
// The focused target of `window` while the focus is shown; null otherwise.
GObject* Current(GComponent& window);
// Presses the focused target of `window` as a tap would; false when none has the focus.
bool Press(GComponent& window);
// Hides the focus.
void Clear();
// An object is being freed: a focus on it (or on its window) goes.
void Forget(const GObject* object);
// Draws the ring around the focused target of `window` over the canvas (interface units times
// `contentScale` pixels); nothing while the focus is hidden.
void Draw(engine::Canvas& canvas, GComponent& window, float contentScale);

}  // namespace focus
}  // namespace gui
