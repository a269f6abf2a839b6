// The game screen's tea time: the periodic advertising break of a long game.
#include <cmath>
#include <string>

#include "gui/gcomponent.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/ui_base.h"

// Each tick past level 5, while interstitials are allowed, turns the played seconds into a
// remaining time and compares it with the previous tick's value. Crossing 10 seconds shows the
// countdown, and crossing zero requests the interstitial, whose callback opens the reward window.
void GameWnd::TeaTime(int tick) {
  ScreenLinks& links = ScreenLinks::inst();
  if (Level() <= 5 || !links._CanLookInter()) return;
  const float played = links.OnUpdateGame(static_cast<float>(tick) / 1000.0f);
  _ShowTeaTimeOld = _ShowTeaTime;
  _TeaTimeOld = _TeaTime;
  _ShowTeaTime = kTeaTimeSeconds - played;
  _TeaTime = static_cast<int>(std::floor(_ShowTeaTime));
  gui::GComponent* tea = IsOpen() ? Wnd->GetCom("_TeaTimeCom") : nullptr;
  auto play = [this](const char* name) {
    if (!IsOpen()) return;
    if (gui::Transition* t = Wnd->GetTransition(name)) t->Play();
  };
  if (_ShowTeaTime <= 10.0f && _ShowTeaTimeOld > 10.0f) {
    play("_TeaEffShow");
  } else if (_ShowTeaTime <= 0.0f && _ShowTeaTimeOld > 0.0f) {
    links.Event("Tea", std::to_string(Level()));
    // The callback may run after this screen is destroyed, so it checks the token before touching
    // a member.
    std::weak_ptr<const int> alive = LifeToken();
    // Whatever the interstitial's outcome, the break ends with the tea-time reward.
    links.OnShowInterstitials([this, alive](bool) {
      if (alive.expired()) return;
      _TeaTimeWnd = ScreenLinks::inst().OpenWnd("TeaTimeWnd", 0, 0);
    });
    play("_TeaEffHide");
  }
  // The label is rewritten only when the whole second changes; going from 10 to 9 writes the first
  // text, 00:09.
  if (_TeaTime != _TeaTimeOld && _TeaTimeOld <= 10 && tea != nullptr) {
    if (gui::GTextField* label = tea->GetTextField("_TimeLab"))
      label->SetText("00:0" + std::to_string(std::max(0, _TeaTime)));
  }
}
