#include "ui/key_input.h"

#include "engine/context.h"
#include "gui/focus.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/key_aim.h"
#include "ui/back_key.h"
#include "ui/main_wnd.h"
#include "ui/screen_note.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_base.h"

namespace key_input {

namespace {

// The six tool buttons of the game screen, left to right: keys 1 to 6.
constexpr const char* kToolButtons[] = {"ScreenBom_Btn", "MoreBall_Btn", "ZhaOneLine_Btn",
                                        "TanTan_Btn",    "PreGroup_Btn", "OverThis_Btn"};

struct State {
  KeyAim aim;
};

// Each context aims afresh.
engine::OwnedSlot<State> stateSlot;

// The game screen, while it is played with nothing over it.
GameWnd* PlayedGame() {
  GameWnd* game = GameWnd::inst;
  if (game == nullptr || !GameWnd::isOpen() || !game->IsOpen()) return nullptr;
  return UIBase::TopDialog() == nullptr ? game : nullptr;
}

// The window whose buttons the keys reach.
gui::GComponent* KeyWindow() {
  if (UIBase* dialog = UIBase::TopDialog()) return dialog->Wnd;
  if (GameWnd* game = PlayedGame()) return game->Wnd;
  if (MainWnd::inst != nullptr && MainWnd::inst->IsOpen() && MainWnd::inst->Wnd->IsShown())
    return MainWnd::inst->Wnd;
  return nullptr;
}

gui::GObject* ToolButton(GameWnd& game, int index) {
  gui::GObject* button = game.Wnd->FindChild(kToolButtons[index]);
  if (button == nullptr || !button->IsShown() || !button->touchable()) return nullptr;
  return button;
}

// The shoulders step the focus through the tools that are shown, wrapping round.
void CycleTool(GameWnd& game, int step) {
  constexpr int n = static_cast<int>(std::size(kToolButtons));
  const gui::GObject* current = gui::focus::Current(*game.Wnd);
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (current != nullptr && ToolButton(game, i) == current) at = i;
  }
  for (int k = 1; k <= n; ++k) {
    const int i = at < 0 ? (step > 0 ? k - 1 : n - k) : ((at + step * k) % n + n) % n;
    if (gui::GObject* button = ToolButton(game, i)) {
      gui::focus::Set(*game.Wnd, button);
      return;
    }
  }
}

void UseTool(GameWnd& game, int index) {
  if (gui::GObject* button = ToolButton(game, index)) gui::GRoot::inst().Press(button);
}

// Keys on the game screen while it is played.
void GameKey(GameWnd& game, const engine::KeyPress& press) {
  KeyAim& aim = stateSlot.Get().aim;
  gui::GComponent& window = *game.Wnd;
  const float step = press.shift ? KeyAim::kFineStepDegrees : KeyAim::kStepDegrees;
  switch (press.key) {
    case engine::Key::Left:
    case engine::Key::Right:
      gui::focus::Clear();
      aim.Turn(game, press.key == engine::Key::Left ? -step : step);
      return;
    case engine::Key::Space:
      gui::focus::Clear();
      aim.Launch(game);
      return;
    case engine::Key::Enter:
    case engine::Key::PadA:
      // A focused button is pressed (and the focus goes, so that the next press launches).
      if (gui::focus::Press(window)) {
        gui::focus::Clear();
      } else {
        aim.Launch(game);
      }
      return;
    case engine::Key::Tab:
      gui::focus::Step(window, press.shift ? gui::focus::Move::Previous : gui::focus::Move::Next);
      return;
    case engine::Key::Up:
      gui::focus::Step(window, gui::focus::Move::Up);
      return;
    case engine::Key::Down:
      gui::focus::Step(window, gui::focus::Move::Down);
      return;
    case engine::Key::PadLeftShoulder:
    case engine::Key::PadRightShoulder:
      CycleTool(game, press.key == engine::Key::PadLeftShoulder ? -1 : 1);
      return;
    case engine::Key::Pause:
    case engine::Key::PadStart:
      gui::focus::Clear();
      game.OpenPause();
      return;
    default:
      if (press.key >= engine::Key::Tool1 && press.key <= engine::Key::Tool6) {
        UseTool(game, static_cast<int>(press.key) - static_cast<int>(engine::Key::Tool1));
      }
      return;
  }
}

// Keys in any other window: the focus moves and presses.
void WindowKey(gui::GComponent& window, const engine::KeyPress& press) {
  using gui::focus::Move;
  switch (press.key) {
    case engine::Key::Tab:
      gui::focus::Step(window, press.shift ? Move::Previous : Move::Next);
      return;
    case engine::Key::PadLeftShoulder:
      gui::focus::Step(window, Move::Previous);
      return;
    case engine::Key::PadRightShoulder:
      gui::focus::Step(window, Move::Next);
      return;
    case engine::Key::Left:
      gui::focus::Step(window, Move::Left);
      return;
    case engine::Key::Right:
      gui::focus::Step(window, Move::Right);
      return;
    case engine::Key::Up:
      gui::focus::Step(window, Move::Up);
      return;
    case engine::Key::Down:
      gui::focus::Step(window, Move::Down);
      return;
    case engine::Key::Enter:
    case engine::Key::Space:
    case engine::Key::PadA:
      // Nothing focused yet: the first press shows where the focus is.
      if (!gui::focus::Press(window)) gui::focus::Step(window, Move::Next);
      return;
    case engine::Key::Pause:
    case engine::Key::PadStart:
      // Over a game, P and Start close the pause window (or another dialog) as they opened it.
      if (GameWnd::inst != nullptr && GameWnd::isOpen() && UIBase::TopDialog() != nullptr)
        OnBackKey();
      return;
    default:
      return;
  }
}

}  // namespace

void OnKey(const engine::KeyPress& press) {
  if (press.key == engine::Key::Mute) {
    // The switch the settings show, and a note that says which way it went.
    if (MyData::inst == nullptr) return;
    MyData::inst->SetSound(!MyData::inst->isSound);
    ScreenNote::Tell(ScreenText(MyData::inst->isSound ? "SoundOffNote" : "SoundOnNote"));
    return;
  }
  if (GameWnd* game = PlayedGame()) return GameKey(*game, press);
  if (gui::GComponent* window = KeyWindow()) WindowKey(*window, press);
}

void Tick(float aimAxis) {
  if (aimAxis == 0.0f) return;
  if (GameWnd* game = PlayedGame())
    stateSlot.Get().aim.Turn(*game, aimAxis * KeyAim::kStickDegreesPerTick);
}

void OnTouch() {
  gui::focus::Clear();
}

void Draw(engine::Canvas& canvas) {
  if (gui::GComponent* window = KeyWindow()) {
    gui::focus::Draw(canvas, *window, gui::GRoot::inst().contentScale());
  }
}

const char* KeyList() {
  return "Left, Right or A, D: aim (Shift: a fine step)\n"
         "Space or Enter: launch\n"
         "1 to 6: the tools\n"
         "P or Escape: pause\n"
         "M: sound on or off\n"
         "F11: full screen\n"
         "Tab, arrows: move between buttons; Enter: press; Escape: close\n"
         "Gamepad: stick aims, A launches, B backs out, Start pauses, shoulders pick a tool";
}

}  // namespace key_input
