/*
 * Freezes the engine clock while the window is open and offers the ways out of the game. Home and
 * replay take the same path: Ask puts the question, a yes leads to an interstitial, and after it
 * StoreEndless saves the endless game before the screen or the level changes. These steps can
 * outlast the window, so the callbacks check its life token before touching it.
 */
#include "ui/pause_wnd.h"

#include "engine/clock.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "ui/fix_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

// Stores the running endless game as going home does (level games have nothing to store).
void StoreEndless(int how) {
  GameWnd* game = GameWnd::inst;
  if (game != nullptr && MyData::_GameModel == GameModel::EndLess && !game->IsGameOver()) {
    game->SaveEndless(how);
  }
}

}  // namespace

PauseWnd::PauseWnd() {
  Init("PauseWnd");
  engine::Clock& clock = engine::Clock::inst();
  // Read before the clock is stopped; the other way round the saved scale would be 0 and closing
  // would leave the game frozen.
  saveTimeScale = clock.TimeScale();
  clock.SetTimeScale(0.0f);
  if (Wnd != nullptr) {
    const auto on = [this](std::string_view name, void (PauseWnd::*handler)()) {
      if (gui::GObject* o = Wnd->GetChild(name)) {
        o->onClick.Add([this, handler](gui::EventContext&) { (this->*handler)(); });
      }
    };
    on("SoundBtn", &PauseWnd::OnSound);
    on("HomeBtn", &PauseWnd::OnHome);
    on("ReplayBtn", &PauseWnd::OnReplay);
    ShowSound();
  }
  ScreenLinks::inst().OnShowBigBanner();
}

PauseWnd::~PauseWnd() {
  // A window dropped without its close (the game screen went away) still lets the game run.
  if (!restored_) engine::Clock::inst().SetTimeScale(saveTimeScale);
}

void PauseWnd::InitEffect() {
  show_act = {Act("down_in")};
  close_act = {Act("down_out")};
  ran = 0;
}

void PauseWnd::ShowSound() {
  gui::GButton* button = Wnd != nullptr ? Wnd->GetButton("SoundBtn") : nullptr;
  if (button == nullptr || MyData::inst == nullptr) return;
  // The flag runs against its name here: isSound true is shown as sound off.
  const bool off = MyData::inst->isSound;
  button->SetSelected(off);
  button->SetTitle(ScreenText(off ? "SoundOff" : "Sound"));
}

void PauseWnd::OnSound() {
  if (MyData::inst == nullptr) return;
  MyData::inst->SetSound(!MyData::inst->isSound);
  ShowSound();
}

void PauseWnd::Ask(std::string_view title, std::function<void()> onYes) {
  if (_FixWnd != nullptr) return;
  ScreenLinks::inst().RemoveBigBanner();
  _FixWnd = FixWnd::Open(
      [this, life = LifeToken(), onYes = std::move(onYes)](bool yes) {
        // With the pause window gone a yes is still carried out, so onYes must check the token
        // itself before it uses the window.
        if (life.expired()) {
          if (yes) onYes();
          return;
        }
        _FixWnd = nullptr;
        if (yes) {
          onYes();
        } else if (!IsClosing()) {
          ScreenLinks::inst().OnShowBigBanner();
        }
      },
      title, false);
}

void PauseWnd::OnHome() {
  Ask(ScreenText("HomeName"), [this, life = LifeToken()] {
    if (!life.expired()) close(nullptr);
    gui::Timers::CallLater(kHomeDelay, [] {
      ScreenLinks::inst().OnShowInterstitials([](bool) {
        // Stored before the screen changes hands: nothing of the game is lost on the way.
        StoreEndless(2);
        ScreenLinks::inst().BackToMain();
      });
    });
  });
}

void PauseWnd::OnReplay() {
  Ask(ScreenText("Replay"), [this, life = LifeToken()] {
    ScreenLinks::inst().OnShowInterstitials([this, life](bool) {
      // The save has to come before NextLevel changes the game. The window closes last, so its
      // clock stop lasts through the advert.
      StoreEndless(1);
      if (GameWnd::inst != nullptr) GameWnd::inst->NextLevel(false, false);
      if (!life.expired()) close(nullptr);
    });
  });
}

void PauseWnd::close(gui::EventContext* context) {
  if (Wnd == nullptr || IsClosing()) return;
  _FixWnd = nullptr;
  ScreenLinks::inst().RemoveBigBanner();
  ScreenLinks::inst().OnShowBannerBtm();
  // Marks the scale as given back, so the destructor does not set it again over a value chosen
  // since.
  if (!restored_) {
    restored_ = true;
    engine::Clock::inst().SetTimeScale(saveTimeScale);
  }
  UIBase::close(context);
}
