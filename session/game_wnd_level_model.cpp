// The level model of the level being played, or of the saved endless board, built into the
// game screen.
#include "engine/log.h"
#include "progress/my_data.h"
#include "session/game_wnd.h"
#include "session/game_wnd_target.h"
#include "session/lv_data.h"

void GameWnd::UpdateLevel() {
  LvData* data = LvData::inst();
  MyData* profile = MyData::inst;
  if (!data || !profile) {
    engine::Log::Error("level model not built: the level data or the profile is missing");
    return;
  }
  LevelRequest request;
  request.endless = MyData::_GameModel == GameModel::EndLess;
  request.level = profile->_Level;
  request.sumLevels = MyData::SUM_LV;
  if (request.endless) {
    request.endlessTypes = profile->EndLessBlockType();
    request.endlessNums = profile->EndLessBlockNumArr();
  }
  GameWndTarget target(*this);
  BuildLevelModel(*data, request, target);
}
