#pragma once
// The bootstrap: the root component of the game's scene. It counts the launch, starts the
// interface (content scale, window offset, then the splash, the main screen and the overlay),
// turns every fixed step into the game's 16 ms logic tick and every drawn frame into the
// animation update, and counts the minutes the player spends in the game.
#include <functional>
#include <memory>

#include "engine/scene.h"
#include "engine/vector2.h"

// What the bootstrap needs of the main screen; the main screen implements it.
class IMainWnd {
 public:
  virtual ~IMainWnd() = default;
  // The 16 ms logic tick, passed on to the game screen once it exists.
  virtual void Update(int tick) = 0;
  // The frame update with the frame's milliseconds; draws and animates only.
  virtual void DrawUpdate(int ms) = 0;
  virtual void SetGlobalData(int a, int b) = 0;
  virtual void Hide() = 0;
};

// What the bootstrap needs of the global overlay with the coin and star counters.
class IGlobalWnd {
 public:
  virtual ~IGlobalWnd() = default;
  virtual void SetGlobalData(int a, int b) = 0;
  virtual void Show(bool is2Page) = 0;
  virtual void SetTopLayer(bool isOk) = 0;
  virtual void SetTopLayerAndHidden(bool isOk) = 0;
};

// What the bootstrap needs of the game screen.
class IGameWnd {
 public:
  virtual ~IGameWnd() = default;
  virtual void Hide() = 0;
};

class UserSDK;

class MainScript;

// What the bootstrap reaches outside itself, set only by app/wiring.cpp; empty links do
// nothing.
struct MainScriptLinks {
  // Receives whole online minutes (the task manager's ComleteOnline).
  std::function<void(int minutes)> onlineCredit;
  // Steps that start the windows (load the package, play the splash, then create the main
  // screen and the overlay); Init runs them last.
  std::function<void(MainScript& script)> interfaceStart;
};

class MainScript : public engine::Component {
 public:
  // The single instance, set at creation.
  static inline MainScript* inst = nullptr;
  // Number of this launch: the stored launch count plus one (1 on the first launch).
  static inline int _LogIn = 0;
  // Window offset (interface units) at which every full-screen window is placed: the centre
  // of the usable screen, below the notch. Set by Init.
  static inline engine::Vector2 offxy{};

  // The bootstrap's calls outward; see MainScriptLinks.
  static inline MainScriptLinks links;

  MainScript() = default;
  ~MainScript() override;

  // At creation: counts the launch under "_Login", keeps the display awake, sets inst and
  // asks the platform bridge to initialise (which calls Init once the screen is known).
  void Awake() override;
  // Every fixed step: the logic tick _Update(16, 0).
  void FixedUpdate() override { _Update(16, 0.0f); }
  // Every drawn frame: the frame update.
  void Update() override { FrameUpdate(); }
  // Starts the interface once the screen size and notch height are known.
  void Init();
  // The logic tick: i is 16 (ms), f is ignored.
  void _Update(int i, float f);
  // The frame update: passes the last frame's milliseconds to the main screen.
  void FrameUpdate();

  // The game screen's wind effect, made on first request: the effect object "effect_wind"
  // when the platform version is above 23, else an empty object. Owned by the scene.
  engine::GameObject* InitEffectWind();

  // Pass-throughs to the overlay and the screens, each only if it exists.
  void SetGlobalData();
  void ShowBlock(bool is2Page);
  void SetTopLayer(bool isOk);
  void SetTopLayerAndHidden(bool isOk);
  void HideMainAndGame();

  // The screens, owned here once created.
  void SetMainWnd(std::unique_ptr<IMainWnd> wnd) { mainWnd = std::move(wnd); }
  void SetGlobalWnd(std::unique_ptr<IGlobalWnd> wnd) { globalWnd = std::move(wnd); }
  // The game screen is owned by the main screen; the bootstrap only borrows it.
  void SetGameWnd(IGameWnd* wnd) { gameWnd_ = wnd; }

  // Minutes credited so far by the online-minute counting.
  int OnlineMinutesCredited() const { return creditedMinutes_; }
  // Whether Init has run.
  bool Initialised() const { return initialised_; }

  std::unique_ptr<IMainWnd> mainWnd;
  std::unique_ptr<IGlobalWnd> globalWnd;
  // The games service, a component of the same object (null until the application adds one).
  UserSDK* userSDK = nullptr;
  // Base speed of a ball, read when it is launched.
  float V = 1.0f;
  // Game time in seconds at which online minutes were last credited.
  float _OnlineTime = 0.0f;

 private:
  IGameWnd* gameWnd_ = nullptr;
  engine::GameObject* _Effect_wind = nullptr;
  int creditedMinutes_ = 0;
  bool initialised_ = false;
};
