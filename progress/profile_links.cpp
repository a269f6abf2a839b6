#include "progress/profile_links.h"

#include "engine/settings_store.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "platform/language_setting.h"
#include "progress/cheng_jiu_data.h"
#include "progress/task_mgr.h"

ProfileLinks ProfileLinks::Defaults() {
  ProfileLinks links;
  // No coin overlay to refresh until the interface is wired in.
  links.SetGlobalData = [] {};
  links.PlayOneShot = [](std::string_view name) { gui::GRoot::inst().PlayOneShotSound(name); };
  links.SetSoundVolume = [](float volume) { gui::GRoot::inst().SetSoundVolume(volume); };
  links.GetItemURL = [](std::string_view name) { return gui::UIPackage::GetItemURL("Game", name); };
  links.ChengJiuGetLv = [] { return ChengJiuData::GetLv(); };
  links.ChengJiuUpdateLv = [](int lv) { ChengJiuData::UpdateLv(lv); };
  links.ComleteBall = [](int count) { TaskMgr::ComleteBall(count); };
  links.OnTarget = [] { TaskMgr::OnTarget(); };
  links.CompleteLv = [] { TaskMgr::CompleteLv(false, false, false, false, false, ""); };
  links.Complete3Star = [](int stars) { TaskMgr::Complete3Star(stars); };
  // The games service and analytics of a run are wired in with them.
  links.ReportStarLeaderboard = [](int) {};
  links.SetUserLevel = [](int) {};
  // The main screen's list and the bonus are wired in with the screens; nothing wires the
  // golden aim button's refresh yet.
  links.TargetIcon = [] {};
  links.RefreshLevelList = [] {};
  links.ExtraBallBonusRunning = [] { return false; };
  links.GetLanguage = [] { return LanguageSetting::GetLanguage(); };
  return links;
}
