#include "session/main_script.h"

#include "engine/clock.h"
#include "engine/context.h"
#include "engine/saturating.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "platform/sdk_utils.h"
#include "session/app_param.h"

namespace {

// Each context starts without a bootstrap; the one built in it sets the pointer.
engine::PointerSlot<MainScript> instSlot{MainScript::inst};
engine::ValueSlot<int> launchesSlot{MainScript::_LogIn};
engine::ValueSlot<engine::Vector2> offsetSlot{MainScript::offxy};
// A context keeps the links as the program wired them; what it sets stays in it.
engine::KeptSlot<MainScriptLinks> linksSlot{MainScript::links};

}  // namespace

MainScript::~MainScript() {
  if (inst == this) inst = nullptr;
}

void MainScript::Awake() {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  _LogIn = engine::SaturatingAdd(store.GetInt("_Login", 0), 1);
  store.SetInt("_Login", _LogIn);
  engine::Screen::inst().SetSleepTimeout(engine::Screen::kNeverSleep);
  inst = this;
  if (ISDKUtils* bridge = SDKUtils::inst()) bridge->Init();
}

void MainScript::Init() {
  if (initialised_) return;
  initialised_ = true;
  // Later issues add the automatic brightness component here. The games-service component
  // (userSDK) is added by the application beside this one.

  // The 640 x 1136 design fits the screen by the smaller of the two ratios; the window
  // offset is the centre of the usable screen, pushed down by the notch.
  float s = AppParam::ContentScale();
  offxy = {static_cast<float>(AppParam::GUIBaseWidth()) * 0.5f,
           static_cast<float>(AppParam::GUIBaseHeight()) * 0.5f +
               static_cast<float>(AppParam::FitHeight) / s};

  if (ISDKUtils* bridge = SDKUtils::inst()) bridge->SetAbOpen(true);
  if (links.interfaceStart) links.interfaceStart(*this);
}

void MainScript::_Update(int i, float /*f*/) {
  if (mainWnd) mainWnd->Update(i);

  double now = engine::Clock::inst().GameTime();
  int a = static_cast<int>(now - static_cast<double>(_OnlineTime));
  if (a > 60) {
    int m = a / 60;
    creditedMinutes_ += m;
    if (links.onlineCredit) links.onlineCredit(m);
    _OnlineTime = static_cast<float>(now);
  }
}

void MainScript::FrameUpdate() {
  if (!mainWnd) return;
  int ms = static_cast<int>(engine::Clock::inst().DeltaTime() * 1000.0);
  mainWnd->DrawUpdate(ms);
}

engine::GameObject* MainScript::InitEffectWind() {
  if (_Effect_wind != nullptr) return _Effect_wind;
  ISDKUtils* bridge = SDKUtils::inst();
  bool supported = bridge != nullptr && bridge->_VersionNum > 23;
  // The effect itself is an asset the game screen shows and hides with itself; older
  // devices get an empty object in its place, so callers never test for none.
  _Effect_wind = &gameObject().GetScene().CreateObject(supported ? "effect_wind" : "");
  return _Effect_wind;
}

void MainScript::SetGlobalData() {
  if (globalWnd) globalWnd->SetGlobalData(0, 0);
  if (mainWnd) mainWnd->SetGlobalData(0, 0);
}

void MainScript::ShowBlock(bool is2Page) {
  if (globalWnd) globalWnd->Show(is2Page);
}

void MainScript::SetTopLayer(bool isOk) {
  if (globalWnd) globalWnd->SetTopLayer(isOk);
}

void MainScript::SetTopLayerAndHidden(bool isOk) {
  if (globalWnd) globalWnd->SetTopLayerAndHidden(isOk);
}

void MainScript::HideMainAndGame() {
  if (mainWnd) mainWnd->Hide();
  if (gameWnd_ != nullptr) gameWnd_->Hide();
}
