/*
 * Shows the profile's score and stars on the game screen. A new score goes from the profile to the
 * bar and then to the text of the current mode; in level mode the text update also lights newly
 * earned stars. The star count is read from the profile each time, so the profile must be updated
 * before the text. At a game's start the bar empties first, and the stars and score are set when
 * that tween completes.
 */
#include "session/score_mgr.h"

#include <charconv>
#include <memory>

#include "gui/gcomponent.h"
#include "gui/tween.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "ui_framework/ui_effects.h"

namespace {

constexpr std::array<std::string_view, 3> kStarNames = {"start_1", "start_2", "start_3"};

int StarsNow() {
  return MyData::inst != nullptr ? MyData::inst->ShowStarNum() : 0;
}

bool Endless() {
  return MyData::_GameModel == GameModel::EndLess;
}

}  // namespace

ScoreMgr::ScoreMgr(gui::GProgressBar* bar, gui::GTextField* lvTxt, gui::GTextField* ttTxt,
                   gui::GTextField* ballTxt)
    : star_jdt(bar), _LevelScoreLab(lvTxt), _TTLab(ttTxt), _ballLab(ballTxt) {
  // Without a bar the star pointers and the burst layer stay null, and lit_ alone records the
  // stars.
  if (star_jdt == nullptr) return;
  for (std::size_t i = 0; i < 3; ++i) {
    start_com[i] = star_jdt->GetCom(kStarNames[i]);
    stars[i] = start_com[i]->GetController("show");
    stars_tran[i] = start_com[i]->GetTransition("show");
    stars_hit_tran[i] = start_com[i]->GetTransition("hit");
  }
  auto layer = std::make_unique<UiEffectLayer>();
  // The raw pointer is taken before the move; the bar owns the layer from then on.
  starBursts_ = layer.get();
  star_jdt->AddChild(std::move(layer));
}

int ScoreMgr::AddScore(int CtlIndex, bool haveAddScoreBuff, int& _CurIndex) {
  if (MyData::inst == nullptr) {
    _CurIndex = 0;
    return 0;
  }
  const int s = MyData::inst->AddScore(CtlIndex, haveAddScoreBuff, _CurIndex);
  if (star_jdt != nullptr) star_jdt->TweenValue(s, kBarTweenSeconds);
  SetScore(s);
  return s;
}

void ScoreMgr::SetScore(int score) {
  // The number is written into a small buffer: no text is built on the heap.
  char buf[16];
  // A 32-bit int needs at most 11 characters, sign included, so the conversion cannot run out of
  // room.
  auto end = std::to_chars(buf, buf + sizeof buf, score).ptr;
  SetScore(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

void ScoreMgr::SetScore(std::string_view txt) {
  if (Endless()) {
    if (_TTLab != nullptr) _TTLab->SetText(txt);
    return;
  }
  if (_LevelScoreLab != nullptr) _LevelScoreLab->SetText(txt);
  ShowStar();
}

bool ScoreMgr::StarShown(int i) const {
  if (i < 0 || i > 2) return false;
  const std::size_t k = static_cast<std::size_t>(i);
  return stars[k] != nullptr ? stars[k]->selectedIndex() == 1 : lit_[k];
}

// Lights only what is still dark: a jump from no stars to two plays stars 0 and 1. It puts none
// out, so a falling score leaves lit stars as they are.
void ScoreMgr::ShowStar() {
  const int n = StarsNow();
  for (int i = 0; i < 3 && i < n; ++i) {
    if (!StarShown(i)) Play(i);
  }
}

void ScoreMgr::ShowInitStar() {
  const int n = StarsNow();
  for (int i = 0; i < 3; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Stars beyond the count are put out here, which ShowStar does not do.
    lit_[k] = i < n;
    if (stars[k] != nullptr) stars[k]->SetSelectedIndex(i < n ? 1 : 0);
    if (i < n) Play(i);
  }
}

void ScoreMgr::Play(int i) {
  if (i < 0 || i > 2) return;
  const std::size_t k = static_cast<std::size_t>(i);
  lit_[k] = true;
  if (stars[k] != nullptr) stars[k]->SetSelectedIndex(1);
  if (stars_tran[k] != nullptr) stars_tran[k]->Play();
  gui::GComponent* star = start_com[k];
  if (!Endless() && starBursts_ != nullptr && star != nullptr) {
    // The centre goes from the star's coordinates to global and then to the bar's, because the
    // burst layer is a child of the bar. A non-null layer also means that the bar exists.
    const engine::Vector2 centre = star->LocalToGlobal({star->width() / 2, star->height() / 2});
    UiEffects::inst().Start(PoolType::SmallStarEffect, *starBursts_,
                            star_jdt->GlobalToLocal(centre));
  }
}

void ScoreMgr::InitScore() {
  // A bar already at 0 is filled first, so the tween has something to empty.
  if (star_jdt != nullptr && star_jdt->value() == 0) {
    star_jdt->SetMax(100);
    star_jdt->SetValue(100);
  }
  if (_TTLab != nullptr) _TTLab->SetText("0");
  if (_ballLab != nullptr) _ballLab->SetText("0");
  // ShowInitStar runs before SetScore, so the ShowStar inside SetScore finds these stars lit and
  // does not play them twice. The lambda holds `this`, so the object must outlive the tween.
  auto done = [this] {
    ShowInitStar();
    if (MyData::inst == nullptr) return;
    if (star_jdt != nullptr) star_jdt->SetMax(MyData::inst->_Star3);
    SetScore(MyData::inst->_Lv_Score);
  };
  if (star_jdt == nullptr) {
    done();
    return;
  }
  star_jdt->TweenValue(0, kInitTweenSeconds).SetEase(gui::EaseType::BackIn).OnComplete(done);
}

void ScoreMgr::BackScore() {
  if (MyData::inst != nullptr) SetScore(MyData::inst->BackScore());
}
