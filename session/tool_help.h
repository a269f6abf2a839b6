#pragma once
// What each tool of the game screen does, in one line of the player's language: shown the
// first time a player taps the tool and whenever a finger rests on its button (a press held
// kHoldSeconds explains instead of using the tool). The golden aim's automatic renewal says
// what it costs once before it first buys. Which lines a player has seen is stored
// ("ToolHelpSeen", one bit per line), so each comes once per player, not once per run. The
// line shows in the game screen's text "toolHelp" for kShowSeconds.
#include <string>

namespace gui {
class GObject;
}

class ToolHelp {
 public:
  enum Line : int {
    kScreenBomb = 0,  // the tool buttons' indices come first
    kMoreBalls = 1,
    kClearRow = 2,
    kShield = 3,
    kUndo,
    kDropBalls,
    kGoldenAim,
    kRenewal,  // the golden aim's automatic renewal and its price
    kLineCount
  };
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kShowSeconds = 3.5f;
  static constexpr const char* kSeenKey = "ToolHelpSeen";

  // The text key of a line ("ToolHelp_0" ... "ToolHelp_7").
  static std::string TextKey(int line);
  // Whether the player has been shown `line` (stored across runs).
  static bool Seen(int line);
  static void MarkSeen(int line);
  // Explains `line` on `button`: after its first click (the tool's own handler runs first;
  // not when `onFirstClick` is false, for a button that opens a window over the line) and on
  // every press held kHoldSeconds, whose click is then cancelled. `button` may be null.
  static void Attach(gui::GObject* button, int line, bool onFirstClick = true);
  // Shows `line` in the text "toolHelp" of the window holding `from`; false when there is none.
  static bool Show(gui::GObject* from, int line);
  // Shows `line` once per player (marking it seen); true when it was shown now.
  static bool ShowOnce(gui::GObject* from, int line);
  // The golden aims left, with the renewal on or off: the first charges a player has are
  // explained once, and a few before they run out with the renewal on, the player is told
  // once what the renewal will buy and for how much.
  static void GoldenAimsLeft(gui::GObject* from, int aims, bool renewalOn);
  // The text field "toolHelp" above `from` (null when none).
  static gui::GObject* Field(gui::GObject* from);
};
