#pragma once
// The pause window of the game screen ("PauseWnd"): it stops the game by setting the engine's
// time scale to 0 while it is open and gives the earlier scale back when it closes. It holds
// the sound switch, going home (the endless game is stored first) and replaying the level,
// both behind a yes/no question.
#include <functional>
#include <string_view>

#include "ui_framework/ui_base.h"

class FixWnd;

class PauseWnd : public UIBase {
 public:
  // Seconds of the interface between the confirmed home and the advert before the main screen.
  static constexpr float kHomeDelay = 0.5f;

  PauseWnd();
  ~PauseWnd() override;

  bool _IsBatching() const override { return false; }
  // One pair of effects: "down_in" and "down_out".
  void InitEffect() override;
  // Forgets the question, swaps the medium banner for the bottom one, restores the time scale
  // and closes.
  void close(gui::EventContext* context) override;

  // The engine time scale at the moment the window opened.
  float saveTimeScale = 1.0f;
  // The question while one is open (owned by FixWnd's own keeping).
  FixWnd* _FixWnd = nullptr;

  void OnSound();
  void OnHome();
  void OnReplay();

 private:
  // Shows the sound switch as the profile has it: selected, with the "SoundOff" title, when
  // sound is off.
  void ShowSound();
  // Asks `title` with the medium banner taken down (it would cover the question); a yes runs
  // `onYes`, a no brings the banner back over the pause.
  void Ask(std::string_view title, std::function<void()> onYes);
  bool restored_ = false;
};
