// The game screen in endless mode: starting from the saved game, the row counter, the saves
// on the way home or on a replay, the score handed to the leaderboard panel, and the board
// cleared for a new game.
#include <algorithm>
#include <charconv>
#include <utility>

#include "board/block_type.h"
#include "board/game_layout.h"
#include "engine/saturating.h"
#include "gui/gcomponent.h"
#include "gui/widgets.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"

namespace {

bool Endless() {
  return MyData::_GameModel == GameModel::EndLess;
}

// The saved game is read by the profile's delayed start step: a game started before it ran
// (at launch) reads it now, so that it never starts over a saved game.
MyData* SavedGame() {
  MyData* profile = MyData::inst;
  if (profile != nullptr && !profile->Started()) profile->_Start();
  return profile;
}

}  // namespace

void GameWnd::ShowDownCount() {
  char* out = downCountLab.data();
  char* end = std::to_chars(out, out + downCountLab.size() - 1, downCount).ptr;
  *end = '\0';
  if (Wnd == nullptr) return;
  if (gui::GObject* lab = Wnd->FindChild("DownCountLab")) {
    if (gui::GTextField* text = lab->AsTextField()) text->SetNumber(downCount);
  }
}

void GameWnd::ModelEndLess() {
  MyData* profile = SavedGame();
  if (profile == nullptr) return;
  // There is no intro to clear it: a game started after a cleared board is not over.
  _IsGameOver = false;
  // The score of a resumed game goes on from the saved score, without stars.
  if (_ScoreMgr) _ScoreMgr->InitScore();
  profile->JsAllScore();
  initBox(profile->EndLessBallNum);
  // The saved codes and numbers become the board; the block manager then takes its top model
  // row from the saved height, or starts a new game's first row.
  UpdateLevel();
  if (links.endlessOnStart) links.endlessOnStart(*this);
}

void GameWnd::SaveEndless(int isResetEndLess) {
  if (isResetEndLess == 0) return;
  StoreEndlessBoard(isResetEndLess == 1, true);
}

void GameWnd::StoreEndlessBoard(bool isFail, bool must) {
  MyData* profile = MyData::inst;
  if (!Endless() || profile == nullptr) return;
  if (!isFail && !must && blocks.MaxHeight % 9 != 0) return;
  EndlessBoard& stored = *profile;
  if (isFail) {
    // The lost game is kept for a continue; the stored one becomes a new game.
    endlessLoss = {true,       blocks.MaxHeight,    downCount,         RoundScore(),
                   _BallNum(), stored.BlockTypeArr, stored.BlockNumArr};
    stored.EndLessHeight = 0;
    stored.EndLessIndex = 0;
    stored.EndLessScore = 0;
    stored.EndLessBallNum = 1;
    stored.BlockTypeArr.clear();
    stored.BlockNumArr.clear();
  } else {
    EndlessBoard now = world.Snapshot(downCount, RoundScore(), _BallNum());
    // Still the first screen's rows: nothing worth resuming is stored.
    stored.EndLessHeight = now.EndLessHeight;
    if (now.EndLessHeight == 0) return;
    stored = std::move(now);
  }
  profile->SaveEndLess();
}

void GameWnd::ContinueEndless() {
  MyData* profile = MyData::inst;
  if (!endlessLoss.taken || profile == nullptr) return;
  EndlessBoard& stored = *profile;
  stored.EndLessIndex = std::max(0, endlessLoss.rounds - 5);
  stored.EndLessScore = endlessLoss.score;
  stored.EndLessBallNum = endlessLoss.balls;
  stored.EndLessHeight =
      endlessLoss.height - 5 > BlockMgr::DefultHeight ? endlessLoss.height - 5 : 0;
  // The lower half of the stored board is emptied, and the numbers of its blocks go with them
  // so that the rest keep theirs.
  std::vector<std::uint8_t>& types = endlessLoss.types;
  std::vector<int>& numbers = endlessLoss.numbers;
  const std::size_t half = types.size() / 2;
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < half; ++i) {
    if (LevelCodes::TakesNumber(types[i])) ++dropped;
    types[i] = 0;
  }
  numbers.erase(numbers.begin(),
                numbers.begin() + static_cast<std::ptrdiff_t>(std::min(dropped, numbers.size())));
  stored.BlockNumArr = numbers;
  stored.BlockTypeArr = types;
}

void GameWnd::InitBlock() {
  blocks.InitBlock(MyData::inst != nullptr ? MyData::inst->EndLessHeight : 0);
}

void GameWnd::OnLeave() {
  // A lost game is stored as lost already; a hidden screen has no game running.
  if (!Endless() || !visible || _IsFail || _IsGameOver) return;
  SaveEndless(2);
}

void GameWnd::SetDownCountLab() {
  if (!Endless()) return;
  downCount = engine::SaturatingAdd(downCount, 1);
  ShowDownCount();
}

void GameWnd::UpdateEndLessScore() {
  if (!Endless() || MyData::inst == nullptr) return;
  if (links.endlessUpdateScore) links.endlessUpdateScore(MyData::inst->_Lv_Score);
}

void GameWnd::ClearAllBlock() {
  blocks.ClearAllBlock(true);
  blocks.ModelClear();
  MyData* profile = SavedGame();
  downCount = profile != nullptr ? profile->DownCount() : 0;
  SetDownCountLab();
}
