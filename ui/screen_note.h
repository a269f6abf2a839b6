#pragma once
// A short line of text that shows for a moment near the bottom of the screen over every window
// ("NoteTip"), and takes no touches: "copied to the clipboard" and the like.
#include <string_view>

#include "ui_framework/ui_base.h"

class ScreenNote : public UIBase {
 public:
  // Shows `text`, again from the start when a note is showing.
  static void Tell(std::string_view text);
  // The text showing now (empty when none has been shown).
  static std::string_view Text();
  // Drops the kept note (the interface is being taken down).
  static void Drop();

  ScreenNote();
};
