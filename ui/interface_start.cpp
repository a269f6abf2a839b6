#include "ui/interface_start.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/context.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/ui_package.h"
#include "session/app_param.h"
#include "session/game_wnd.h"
#include "session/main_script.h"
#include "ui/global_wnd.h"
#include "ui/held_window.h"
#include "ui/main_wnd.h"
#include "ui/ui_utils.h"
#include "ui/wnd_registry.h"
#include "ui_framework/ui_base.h"
#include "ui_framework/ui_effects.h"

namespace interface_start {
namespace {

// The splash: the component "SplashWnd" as a window of its own.
class SplashWnd : public UIBase {
 public:
  SplashWnd() { Init("SplashWnd"); }
};

// What the interface of one game context knows about itself.
struct State {
  bool started = false;
  int screenW = 0, screenH = 0, notch = 0;  // the screen the root was fitted to
  std::string preview;
};

engine::OwnedSlot<State> stateSlot;
// The splash and a previewed window are the interface's own windows, closed with the others.
HeldWindow<std::unique_ptr<SplashWnd>> splashHeld;
HeldWindow<std::unique_ptr<UIBase>> previewHeld;

State& S() {
  return stateSlot.Get();
}
std::unique_ptr<SplashWnd>& Splash() {
  return splashHeld.Get();
}
std::unique_ptr<UIBase>& PreviewWnd() {
  return previewHeld.Get();
}

void RefitIfResized();

// Hands the engine's touches (design units) to the interface root (root units).
class RootTouches final : public engine::TouchListener {
 public:
  void OnTouch(const engine::Touch& touch) override {
    if (!S().started) return;
    // A touch after a resize lands on the interface as it will be drawn.
    RefitIfResized();
    engine::Vector2 p = engine::Screen::inst().DesignToInterface(touch.position);
    gui::GRoot& root = gui::GRoot::inst();
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        root.TouchBegin(touch.finger, p);
        break;
      case engine::TouchPhase::Moved:
        root.TouchMove(touch.finger, p);
        break;
      case engine::TouchPhase::Ended:
        root.TouchEnd(touch.finger, p);
        break;
    }
  }
};

}  // namespace

void Wheel(engine::Vector2 position, float steps) {
  if (!S().started) return;
  RefitIfResized();
  gui::GRoot::inst().Wheel(engine::Screen::inst().DesignToInterface(position), steps);
}

namespace {

// Advances the interface's tweens, transitions and delayed calls by every frame's game time,
// and takes the interface down with the scene.
class InterfaceClock final : public engine::Component {
 public:
  void Update() override {
    // While the game is stopped (time scale 0) the interface still moves on real time, so
    // that the pause window and its question can open, answer and close.
    const engine::Clock& clock = engine::Clock::inst();
    const double dt = clock.TimeScale() > 0.0f ? clock.DeltaTime() : clock.UnscaledDeltaTime();
    gui::GRoot::inst().Advance(static_cast<float>(dt));
    UiEffects::inst().Advance(static_cast<float>(dt));
  }
  void OnDestroy() override {
    // Windows first, while the root they live in is whole.
    if (MainScript* script = MainScript::inst) {
      script->SetGlobalWnd(nullptr);
      script->SetMainWnd(nullptr);
    }
    DropHeldWindows();
    S().started = false;
    GameWnd::ResetLihua();
    gui::GRoot::inst().Reset();
    UiEffects::inst().Clear();
    UIUtils::ForgetFlights();
  }
};

// The main screen and the overlay, once the splash has played.
void OpenScreens() {
  Splash().reset();
  MainScript* script = MainScript::inst;
  if (script == nullptr) return;
  script->SetMainWnd(std::make_unique<MainWnd>());
  script->SetGlobalWnd(std::make_unique<GlobalWnd>());
}

// Fits the root to the screen as it is now: the usable area in interface units at the
// screen's content scale, windows centred below the notch.
void FitRoot() {
  State& s = S();
  const engine::Screen& screen = engine::Screen::inst();
  s.screenW = screen.Width();
  s.screenH = screen.Height();
  s.notch = screen.NotchHeight();
  float scale = screen.ContentScale();
  float w = std::floor(static_cast<float>(screen.Width()) / scale);
  float h = std::floor(static_cast<float>(screen.UsableHeight()) / scale);
  gui::GRoot::inst().SetDesignSize(w, h, scale);
  UIBase::offxy = {w * 0.5f, h * 0.5f + static_cast<float>(screen.NotchHeight()) / scale};
  MainScript::offxy = UIBase::offxy;
  UIBase::RefitAll();
}

void RefitIfResized() {
  const engine::Screen& screen = engine::Screen::inst();
  if (screen.Width() != S().screenW || screen.Height() != S().screenH ||
      screen.NotchHeight() != S().notch) {
    FitRoot();
  }
}

}  // namespace

void Start(MainScript& script) {
  State& s = S();
  gui::GRoot& root = gui::GRoot::inst();
  root.Reset();
  // The root spans the usable screen in interface units; windows are centred on the offset
  // below the notch.
  root.SetDesignSize(static_cast<float>(AppParam::GUIBaseWidth()),
                     static_cast<float>(AppParam::GUIBaseHeight()), AppParam::ContentScale());
  UIBase::offxy = MainScript::offxy;
  const engine::Screen& screen = engine::Screen::inst();
  S().screenW = screen.Width();
  S().screenH = screen.Height();
  S().notch = screen.NotchHeight();
  gui::UIPackage::AddPackage("UI/Game");
  s.started = true;
  script.gameObject().AddComponent<InterfaceClock>();

  if (!s.preview.empty()) {
    PreviewWnd() = WndRegistry::Open(s.preview);
    if (!PreviewWnd()) PreviewWnd() = std::make_unique<PlainWnd>(s.preview);
    // Windows that show themselves through an effect that ends faded out (the splash, the
    // achievement tip) are held half-way through it, as a player sees them.
    gui::GComponent* wnd = PreviewWnd()->Wnd;
    if (gui::Transition* show = wnd != nullptr ? wnd->FindTransition("show") : nullptr) {
      PreviewWnd()->Show();
      show->Play();
      show->Update(show->totalDuration() * 0.5f);
      show->Stop(false, false);
    }
    return;
  }
  Splash() = std::make_unique<SplashWnd>();
  if (gui::Transition* show = Splash()->Act("show")) {
    show->Play([] { OpenScreens(); });
  } else {
    OpenScreens();
  }
}

bool Started() {
  return S().started;
}

engine::TouchListener& Touches() {
  static RootTouches touches;
  return touches;
}

void SetPreview(std::string_view name) {
  S().preview.assign(name);
}

bool Draw(engine::Canvas& canvas) {
  if (!S().started) return false;
  RefitIfResized();
  if (PreviewWnd()) canvas.Clear(engine::Color::Hex(0x101010));
  gui::GRoot::inst().Draw(canvas);
  return true;
}

bool PreviewFound() {
  const gui::UIPackage* package = gui::UIPackage::GetByName(UIBase::PkgName);
  return PreviewWnd() != nullptr && package != nullptr && package->HasComponent(S().preview);
}

bool SplashPlaying() {
  return Splash() != nullptr;
}

}  // namespace interface_start
