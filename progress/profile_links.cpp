#include "progress/profile_links.h"

#include "engine/settings_store.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "platform/language_setting.h"
#include "session/main_script.h"

ProfileLinks ProfileLinks::Defaults() {
  ProfileLinks links;
  links.SetGlobalData = [] {
    if (MainScript::inst) MainScript::inst->SetGlobalData();
  };
  links.PlayOneShot = [](std::string_view name) { gui::GRoot::inst().PlayOneShotSound(name); };
  links.SetSoundVolume = [](float volume) { gui::GRoot::inst().SetSoundVolume(volume); };
  links.GetItemURL = [](std::string_view name) { return gui::UIPackage::GetItemURL("Game", name); };
  // Until the achievements record exists, the unlocked level lives under its key directly.
  links.ChengJiuGetLv = [] { return engine::SettingsStore::inst().GetInt("_LV", 1); };
  links.ChengJiuUpdateLv = [](int lv) { engine::SettingsStore::inst().SetInt("_LV", lv); };
  // Task progress, the games service and analytics are not wired yet: nothing to report to.
  links.ComleteBall = [](int) {};
  links.OnTarget = [] {};
  links.CompleteLv = [] {};
  links.Complete3Star = [](int) {};
  links.ReportStarLeaderboard = [](int) {};
  links.SetUserLevel = [](int) {};
  // No game screen or main screen to refresh yet.
  links.TargetIcon = [] {};
  links.RefreshLevelList = [] {};
  links.ExtraBallBonusRunning = [] { return false; };
  links.GetLanguage = [] { return LanguageSetting::GetLanguage(); };
  return links;
}
