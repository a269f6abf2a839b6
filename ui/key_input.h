#pragma once
// Keys and gamepad buttons in the interface. The window that has them is the topmost dialog,
// else the game screen while it is played, else the main screen. In a window Tab and the
// arrows (a pad's shoulders and stick too) move a visible focus between its buttons, Enter
// (a pad's A) presses the focused one. On the game screen Left and Right (A and D, the stick)
// aim, Space or Enter launches, 1 to 6 are the six tools, P (a pad's Start) pauses, the
// shoulders cycle the focus through the tools; M switches the sound anywhere. Escape, a pad's
// B, is the back key (back_key.h).
#include "engine/keys.h"

namespace engine {
class Canvas;
}

namespace key_input {

// One key press, handed over before the tick as touches are.
void OnKey(const engine::KeyPress& press);
// Each tick: the gamepad stick's aim axis (-1..1) turns the aim on the game screen.
void Tick(float aimAxis);
// A touch began: the focus hides until a key moves it again.
void OnTouch();
// Draws the focus ring of the window that has the keys.
void Draw(engine::Canvas& canvas);

// The keys as the settings window and the help list them, one "key: what it does" per line
// (in English: the names of keys are the keyboard's).
const char* KeyList();

}  // namespace key_input
