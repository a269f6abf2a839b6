// The game screen as the board's host: what the board asks of the game it is played in.
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/main_script.h"

float GameWnd::BallSpeed() const {
  return MainScript::inst != nullptr ? MainScript::inst->V : 1.0f;
}

int GameWnd::CurrentLevel() const {
  return MyData::inst != nullptr ? MyData::inst->_Level : 0;
}

bool GameWnd::IsEndless() const {
  return MyData::_GameModel == GameModel::EndLess;
}

int GameWnd::StepScore() const {
  return MyData::inst != nullptr ? MyData::inst->_Step_Score : 0;
}

int GameWnd::RoundScore() const {
  return MyData::inst != nullptr ? MyData::inst->_Lv_Score : 0;
}
