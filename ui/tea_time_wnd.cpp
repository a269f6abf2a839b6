/*
 * Pays the coins while being constructed, and replaces the base's random choice of effects with
 * one fixed pair at index 0.
 */
#include "ui/tea_time_wnd.h"

#include "gui/gcomponent.h"
#include "progress/my_data.h"

TeaTimeWnd::TeaTimeWnd() {
  Init("TeaTimeWnd");
  if (MyData::inst != nullptr) MyData::inst->SetReward(kCoins);
  if (Wnd != nullptr) Wnd->onClick.Add([this](gui::EventContext& ctx) { close(&ctx); });
}

void TeaTimeWnd::InitEffect() {
  show_act = {Act("down_in")};
  close_act = {Act("down_out")};
  ran = 0;
}
