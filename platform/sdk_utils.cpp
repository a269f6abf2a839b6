#include "platform/sdk_utils.h"

#include <charconv>
#include <string>

#include "engine/saturating.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "session/app_param.h"
#include "session/main_script.h"

void ISDKUtils::SetAbOpen(bool b) {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  int count = store.GetInt("OpenScreenNum", 0);
  if (b) {
    count = engine::SaturatingAdd(count, 1);
    store.SetInt("OpenScreenNum", count);
  }
  SetAdOpen(b && count > 3);
}

void ISDKUtils::ResultOsVersion(const std::string& version) {
  int value = 0;
  auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), value);
  _VersionNum = (ec == std::errc() && end == version.data() + version.size()) ? value : 0;
}

void ISDKUtils::InitScreen(int fit) {
  if (isInitScreen) return;
  isInitScreen = true;
  engine::Screen& screen = engine::Screen::inst();
  screen.SetNotchHeight(fit);
  AppParam::FitHeight = screen.NotchHeight();
  AppParam::ScreenWidth = screen.Width();
  AppParam::ScreenHeight = screen.Height() - AppParam::FitHeight;
  if (MainScript::inst != nullptr) MainScript::inst->Init();
}

void DesktopUtils::Init() {
  GetOSVersion();
  Fit();
}

void DesktopUtils::Fit() {
  InitScreen(notchHeight_);
}

void DesktopUtils::GetOSVersion() {
  ResultOsVersion(std::to_string(platformVersion_));
}
