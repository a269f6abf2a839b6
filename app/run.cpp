#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/asset_dir.h"
#include "app/board_view.h"
#include "app/desktop_services.h"
#include "app/platform_services.h"
#include "app/save_notice.h"
#include "app/wiring.h"
#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/config.h"
#include "engine/data_folder.h"
#include "engine/headless_backend.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/quit_request.h"
#include "engine/random.h"
#include "engine/scene.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/web_backend.h"
#endif
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "gui/ui_package.h"
#include "platform/language_setting.h"
#include "platform/sdk_utils.h"
#include "progress/access_settings.h"
#include "progress/device_clock.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "progress/time_mgr.h"
#include "services/native_layer.h"
#include "session/game_wnd.h"
#include "session/lv_data.h"
#include "session/main_script.h"
#include "session/play_session.h"
#include "session/player_model.h"
#include "ui/access_wnd.h"
#include "ui/add_ball_reward.h"
#include "ui/auto_brightness.h"
#include "ui/back_key.h"
#include "ui/good_wnd.h"
#include "ui/interface_start.h"
#include "ui/key_input.h"
#include "ui/send_ball_wnd.h"
#include "ui/shop_wnd.h"
#include "ui/tip_wnd.h"
#include "ui_framework/screen_links.h"
#include "ui_framework/sound_mgr.h"

namespace {

// Loads the configuration file (a missing one leaves every default).
void LoadConfig(const AppOptions& options) {
  engine::Config& config = engine::Config::inst();
  config.Clear();
  std::string path = engine::Config::Resolve(options.configFile);
  if (path.empty()) return;
  if (!options.configFile.empty() && !std::filesystem::exists(path)) {
    engine::Log::Warning("config: no file at the path given with --config; using defaults");
  }
  config.Load(path);
}

// Touches for a game screen without a window (it aims with them directly), then for the
// interface root.
class GameTouches final : public engine::TouchListener {
 public:
  GameTouches(engine::TouchListener& game, engine::TouchListener* root)
      : game_(game), root_(root) {}
  void OnTouch(const engine::Touch& touch) override {
    game_.OnTouch(touch);
    if (root_ != nullptr) root_->OnTouch(touch);
  }

 private:
  engine::TouchListener& game_;
  engine::TouchListener* root_;
};

// Touches go to the service panels first (a banner takes its clicks), the rest onwards.
class PanelsFirst final : public engine::TouchListener {
 public:
  PanelsFirst(services::OverlayStack& panels, engine::TouchListener* next)
      : panels_(panels), next_(next) {}
  void OnTouch(const engine::Touch& touch) override {
    if (!panels_.Take(touch) && next_ != nullptr) next_->OnTouch(touch);
  }

 private:
  services::OverlayStack& panels_;
  engine::TouchListener* next_;
};
// Key presses go to the window that has the keys.
class InterfaceKeys final : public engine::KeyListener {
 public:
  void OnKey(const engine::KeyPress& press) override { key_input::OnKey(press); }
};

// Everything a run sets up, torn down in reverse order when it ends.
class Session {
 public:
  ~Session() {
    // No answer of this run may reach a later one (tests run the game more than once).
    engine::Http::inst().Cancel();
    // The game screen's window goes while the interface root it lives in is whole.
    if (PlaySession::inst != nullptr) PlaySession::inst->CloseGame();
    RemovePlatformServices();
    if (services_) services_->Detach();
    scene_.reset();
    SDKUtils::SetBridge(nullptr);
    services_.reset();
    if (clockSet_) DeviceClock::Set({});
    gui::GRoot::inst().SetSoundPlayer(nullptr);
    engine::Audio::inst().Close();
  }

  bool Start(const AppOptions& options, engine::Backend& backend) {
    if (!engine::DataFolder::Init(options.dataDir)) return false;
    auto storePath = engine::DataFolder::FilePath("settings.db");
    if (!options.replayFile.empty() || !options.window.empty()) {
      // A replay, and a preview of one window, play on a copy of the profile in memory: they
      // never write the player's store.
      engine::SettingsStore::SetInstance(storePath ? engine::SettingsStore::CopyInMemory(*storePath)
                                                   : engine::SettingsStore::InMemory());
    } else {
      engine::SettingsStore::SetInstance(storePath ? engine::SettingsStore::Open(*storePath)
                                                   : engine::SettingsStore::InMemory());
    }
    LoadConfig(options);
    // The settings for access of this store, followed by the interface from the start.
    AccessSettings::Reload();
    AccessSettings::OnChanged(&accessibility::Apply);
    accessibility::Apply();
    // The language is resolved afresh for every run: the flag, else the stored choice, else
    // the desktop's locale.
    LanguageSetting::Forget();
    if (!options.language.empty()) LanguageSetting::UseForRun(options.language);
    const engine::Config& config = engine::Config::inst();

    std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    // A replay runs with the seed of the game it holds.
    if (!options.replayFile.empty())
      seed = PlaySession::ReplaySeed(options.replayFile).value_or(seed);
    engine::Random::Seed(seed);
    // The device clock starts where the command line says and runs on from there.
    if (options.now) {
      DeviceClock::StartAt(*options.now);
      clockSet_ = true;
    }
    engine::Clock::inst().Reset();
    engine::Input::inst().Reset();
    engine::Screen& screen = engine::Screen::inst();
    screen.Reset();
    screen.SetSize(backend.Width(), backend.Height());

    WireGame();
    // Headless runs (tests, tools, the bot) never show adverts.
    DesktopServiceOptions serviceOptions;
    serviceOptions.adsEnabled = !options.headless && !options.noAds && config.GetBool("ads", true);
    serviceOptions.realDesktop = !options.headless;
    services_ = std::make_unique<DesktopServices>(serviceOptions);
    auto bridge = std::make_unique<DesktopUtils>(config.NotchHeight(), config.PlatformVersion());
    DesktopUtils& desktop = *bridge;
    SDKUtils::SetBridge(std::move(bridge));
    // Sound in a window only: headless runs (tests, tools, the bot) stay quiet.
    const std::string assets = AssetDir();
    engine::Audio::inst().SetFolder(assets + "/sounds");
    if (!options.headless) engine::Audio::inst().Open();
    gui::GRoot::inst().SetSoundPlayer(&soundPlayer_);
    // The interface starts from the bootstrap's Init, with the package of the assets.
    gui::UIPackage::SetAssetRoot(assets + "/ui");
    interface_start::SetPreview(options.window);
    // The root object carries the bootstrap; adding it counts the launch and starts the
    // interface through the bridge.
    scene_ = std::make_unique<engine::Scene>();
    engine::GameObject& main = scene_->CreateObject("main");
    services_->Attach(desktop, main, backend);
    // The timer service first: windows register their timers from the start.
    main.AddComponent<TimeMgr>();
    main.AddComponent<MainScript>();
    if (!options.headless) {
      // A player at the window: the screen dims when left alone, and the rating prompt is
      // offered after some won levels (never to the bot or a headless tool).
      main.AddComponent<AutoBrightness>();
      if (!options.autoplay && options.player.empty()) WirePlayerOffers();
    }
    AddPlatformServices(main, config);
    // The native layer's first answers (the notch, the OS version) arrive on the main thread
    // before the first tick, so the interface is there for the first touches.
    services_->Native()->Deliver();
    // The profile and the level data with the built-in set.
    main.AddComponent<MyData>();
    main.AddComponent<TaskMgr>(TaskMgr::LoadDefinitions(assets));
    WireTasks();
    main.AddComponent<LvData>(engine::DataFolder::Path(), config.ContentServer())
        .LoadBuiltInFrom(assets);
    if (options.Plays()) {
      PlayOptions play;
      play.endless = options.endless;
      if (options.level) {
        play.level = static_cast<int>(*options.level);
      } else if (MyData::inst != nullptr) {
        play.level = MyData::inst->_Level;
      }
      play.autoplay = options.autoplay;
      if (options.rounds) play.rounds = static_cast<int>(*options.rounds);
      play.seed = seed;
      play.recordFile = options.recordFile;
      play.replayFile = options.replayFile;
      play.trace = options.trace;
      if (options.player == "stdin") {
        play.outsidePlayer = true;
      } else if (!options.player.empty()) {
        std::string why;
        play.player = ParsePlayer(options.player, why);
      }
      // A window without the bot keeps playing: the next level follows a cleared one.
      play.stopAtGameEnd = options.headless || options.autoplay || !options.replayFile.empty() ||
                           !options.player.empty();
      main.AddComponent<PlaySession>(std::move(play));
    }
    return true;
  }

  // One logic tick: touches first, then the tick.
  void Tick() {
    if (!DispatchTouches()) return;
    if (interface_start::Started()) key_input::Tick(engine::Input::inst().AimAxis());
    engine::Clock::inst().OnTick();
    scene_->Tick();
  }

  // Hands the queued touches to whoever takes them now; false while a full-screen advert or
  // the consent form covers the game (it takes the touches and the game waits). A stopped
  // game (time scale 0) runs no ticks, but its windows still take touches every frame.
  bool DispatchTouches() {
    engine::Input& input = engine::Input::inst();
    if (services_->Blocking()) {
      input.Dispatch(&services_->Touches());
      input.DispatchKeys(nullptr);
      return false;
    }
    // A touch hides the keys' focus ring.
    for (const engine::Touch& touch : input.Pending()) {
      if (touch.phase == engine::TouchPhase::Began) key_input::OnTouch();
    }
    // The interface root receives the touches once it exists; until then they only move the
    // finger marker of the board picture.
    engine::TouchListener* root =
        interface_start::Started() ? &interface_start::Touches() : nullptr;
    // A game screen with its window aims through the window's drag panel, reached through the
    // root like every button; one without a window takes them directly.
    if (GameWnd::inst != nullptr && GameWnd::inst->Visible() && !GameWnd::inst->IsOpen()) {
      GameTouches both(*GameWnd::inst, root);
      PanelsFirst touches(services_->Overlays(), &both);
      engine::Input::inst().Dispatch(&touches);
    } else {
      PanelsFirst touches(services_->Overlays(), root);
      engine::Input::inst().Dispatch(&touches);
    }
    // Keys after the touches, before the tick; nothing takes them before the interface is up.
    InterfaceKeys keys;
    input.DispatchKeys(interface_start::Started() ? &keys : nullptr);
    return true;
  }

  // One drawn frame: the answers of finished downloads first, then the frame calls.
  void Frame(engine::Backend& backend, bool paint = true) {
    engine::Http::Pump();
    // The back key reaches the windows, not an advert or form covering them.
    if (engine::Input::inst().TakeBack() && interface_start::Started() && !services_->Blocking()) {
      OnBackKey();
    }
    const engine::Input::Wheel wheel = engine::Input::inst().TakeWheel();
    if (wheel.steps != 0 && !services_->Blocking()) {
      interface_start::Wheel(wheel.position, wheel.steps);
    }
    services_->Frame(backend);
    scene_->Frame();
    const int frameMs = static_cast<int>(engine::Clock::inst().UnscaledDeltaTime() * 1000.0);
    saveNotice_.Update(engine::SettingsStore::inst(), frameMs);
    if (!paint) return;
    if (engine::Canvas* canvas = backend.BeginFrame()) {
      DrawFrame(*canvas);
      backend.EndFrame();
    }
  }

  // The whole picture of a frame: the board, the interface, the panels of the services
  // (adverts, the consent form), and over everything the notice that progress is not saved.
  void DrawFrame(engine::Canvas& canvas) const {
    DrawBoardFrame(canvas, engine::Screen::inst(), engine::Input::inst());
    if (interface_start::Draw(canvas)) key_input::Draw(canvas);
    services_->Draw(canvas);
    saveNotice_.Draw(canvas, engine::Screen::inst());
  }

 private:
  std::unique_ptr<DesktopServices> services_;
  std::unique_ptr<engine::Scene> scene_;
  bool clockSet_ = false;  // --now moved the device clock for this run
  EngineSoundPlayer soundPlayer_;
  SaveNotice saveNotice_;
};

// A game played from the command line has ended.
bool GameDone() {
  return PlaySession::inst != nullptr && PlaySession::inst->Done();
}

bool WriteScreenshot(const std::string& path, engine::Backend& backend, const Session& session) {
  if (auto* headless = dynamic_cast<engine::HeadlessBackend*>(&backend)) {
    return headless->SaveLastFrame(path);
  }
  // A window's pixels go back to SDL after each frame: draw the last frame again offscreen.
  auto canvas = engine::Canvas::Create(backend.Width(), backend.Height());
  if (!canvas) return false;
  session.DrawFrame(*canvas);
  return canvas->SavePng(path);
}

// Both loops answer whether the player left (the window was closed, or a signal asked the
// program to end), as opposed to the run ending by itself (tick limit, game over).

// One tick and one frame; the frame is timed as one tick long so that animations advance as
// they would at 62.5 frames a second, whatever the real time: the same flags and seed give the
// same game however fast the steps run.
void LockstepStep(Session& session, engine::Backend& backend, bool paint) {
  engine::Clock& clock = engine::Clock::inst();
  clock.BeginFrame(engine::Clock::kTickSeconds);
  // A stopped game runs no tick in this frame; its windows take the touches.
  if (clock.TimeScale() > 0.0f) {
    session.Tick();
  } else {
    session.DispatchTouches();
  }
  // Drawing follows the target frame rate (the idle dimming lowers it); ticks do not.
  session.Frame(backend, paint && clock.DrawDue());
}

// `paint`: draw every frame (else the frames still run, but nothing is painted).
bool RunHeadless(Session& session, engine::Backend& backend, std::int64_t ticks, bool paint) {
  engine::Screen& screen = engine::Screen::inst();
  engine::Input& input = engine::Input::inst();
  bool drawn = false;
  bool left = false;
  for (std::int64_t t = 0; t < ticks; ++t) {
    left = !backend.PollEvents(input, screen) || engine::QuitRequested();
    if (left || GameDone()) break;
    LockstepStep(session, backend, paint);
    drawn = true;
  }
  if (!drawn) session.Frame(backend);  // --max-ticks 0 still shows the first frame
  return left;
}

// One turn of a windowed loop: the window's events, the ticks due after `dt` seconds of real
// time, a frame. False once the run is over; `left` then says whether the player left.
bool WindowTurn(Session& session, engine::Backend& backend, std::optional<std::int64_t> limit,
                std::int64_t& steps, double dt, bool& left) {
  engine::Clock& clock = engine::Clock::inst();
  if (!backend.PollEvents(engine::Input::inst(), engine::Screen::inst()) ||
      engine::QuitRequested()) {
    left = true;
    return false;
  }
  const int due = clock.BeginFrame(dt);
  if (clock.TimeScale() <= 0.0f) session.DispatchTouches();
  bool done = false;
  for (int i = 0; i < due && !done; ++i) {
    if ((limit && steps >= *limit) || GameDone()) {
      done = true;
      break;
    }
    session.Tick();
    ++steps;
  }
  session.Frame(backend, clock.DrawDue());
  left = false;
  return !(done || GameDone() || (limit && steps >= *limit));
}

bool RunWindowed(Session& session, engine::Backend& backend, std::optional<std::int64_t> limit) {
  using Steady = std::chrono::steady_clock;
  // The loop turns at least this often, whatever the target frame rate: touches are taken at
  // once and ticks come a few at a time, while only the drawing follows the target.
  constexpr int kMinLoopRate = 60;
  engine::Clock& clock = engine::Clock::inst();
  auto last = Steady::now();
  // Steps run, also those that waited behind an advert or the consent form.
  std::int64_t steps = 0;
  while (true) {
    auto now = Steady::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    bool left = false;
    if (!WindowTurn(session, backend, limit, steps, dt, left)) return left;
    // Keep to the target frame rate (the renderer does not wait for the display).
    const std::chrono::duration<double> budget(1.0 /
                                               std::max(clock.DrawnFrameRate(), kMinLoopRate));
    auto spent = Steady::now() - now;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
}

// The window's place and size of the last run, kept in the settings store.
constexpr const char* kPlacementKeys[] = {"window_x", "window_y", "window_w", "window_h"};

void RestorePlacement(engine::Backend& backend) {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  if (!store.HasKey(kPlacementKeys[2])) return;
  engine::Placement p;
  p.x = store.GetInt(kPlacementKeys[0]);
  p.y = store.GetInt(kPlacementKeys[1]);
  p.width = store.GetInt(kPlacementKeys[2]);
  p.height = store.GetInt(kPlacementKeys[3]);
  backend.SetPlacement(p);
}

void StorePlacement(const engine::Backend& backend) {
  engine::Placement p;
  if (!backend.GetPlacement(p)) return;
  engine::SettingsStore& store = engine::SettingsStore::inst();
  store.SetInt(kPlacementKeys[0], p.x);
  store.SetInt(kPlacementKeys[1], p.y);
  store.SetInt(kPlacementKeys[2], p.width);
  store.SetInt(kPlacementKeys[3], p.height);
}

}  // namespace

int RunApp(const AppOptions& options, engine::Backend* backendOverride) {
  std::unique_ptr<engine::Backend> owned;
  engine::Backend* backend = backendOverride;
  if (backend == nullptr) {
    if (options.headless) {
      owned = std::make_unique<engine::HeadlessBackend>();
    } else {
#ifdef __EMSCRIPTEN__
      owned = engine::CreateWebBackend();
#else
      owned = engine::CreateSdlBackend();
#endif
    }
    backend = owned.get();
  }
  engine::WindowOptions window;
  if (!options.headless && backendOverride == nullptr) window.width = window.height = 0;
  if (!backend->Open(window)) {
    engine::Log::Error("ninefold: cannot open the window (try --headless)");
    return 1;
  }

  int status = 0;
  {
    Session session;
    if (!session.Start(options, *backend)) {
      backend->Close();
      return 1;
    }
    bool left = false;
    const bool window = !options.headless && backendOverride == nullptr;
    if (window) RestorePlacement(*backend);
    if (options.headless || backendOverride != nullptr) {
      // A command-line game without a screenshot is only played, not painted.
      const bool paint = !options.Plays() || !options.screenshot.empty();
      left = RunHeadless(session, *backend, options.TickLimit().value_or(kDefaultHeadlessTicks),
                         paint);
    } else {
      left = RunWindowed(session, *backend, options.TickLimit());
    }
    // The player left: a running endless game is stored as going home stores it.
    if (left && GameWnd::inst != nullptr) GameWnd::inst->OnLeave();
    if (window) StorePlacement(*backend);
    // A game still running when the run ends is reported as stopped.
    if (PlaySession::inst != nullptr) {
      PlaySession::inst->Finish();
      if (!PlaySession::inst->Error().empty()) status = 1;
    }
    if (!options.screenshot.empty()) {
      // A picture of a window the package does not hold would show nothing of it.
      if (!options.window.empty() && !interface_start::PreviewFound()) {
        engine::Log::Error("ninefold: the interface package has no window \"" + options.window +
                           "\"; no picture written");
        status = 1;
      } else if (!WriteScreenshot(options.screenshot, *backend, session)) {
        status = 1;
      }
    }
  }
  backend->Close();
  return status;
}

#ifdef __EMSCRIPTEN__
namespace {

// A run in the browser page, turned by the page's animation frames; it lives until the game
// ends (a game started from the address) or the page goes.
struct PageRun {
  AppOptions options;
  std::unique_ptr<engine::Backend> backend;
  std::unique_ptr<Session> session;
  std::int64_t steps = 0;
  double lastMs = 0.0;
};

// clang-format off
EM_JS(void, JsRunEnded, (int status), { if (NF.onRunEnded) NF.onRunEnded(status); });
// How long the program's part of an animation frame took (the last few hundred kept, for the
// page's benchmark).
EM_JS(void, JsTurnTime, (double ms), {
  var t = NF.turnMs || (NF.turnMs = []);
  t.push(ms);
  if (t.length > 600) t.shift();
});
// clang-format on

// A game the bot or a replay plays runs in lockstep, as headless: a few ticks, each with its
// frame, per animation frame, so that it gives the line the desktop gives.
constexpr int kLockstepsPerFrame = 4;

bool LockstepTurn(PageRun& run, bool& left) {
  const std::optional<std::int64_t> limit = run.options.TickLimit();
  for (int i = 0; i < kLockstepsPerFrame; ++i) {
    left = !run.backend->PollEvents(engine::Input::inst(), engine::Screen::inst());
    if (left || GameDone() || (limit && run.steps >= *limit)) return false;
    LockstepStep(*run.session, *run.backend, i == kLockstepsPerFrame - 1);
    ++run.steps;
  }
  return true;
}

void PageTurn(void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  const double now = emscripten_get_now();
  // A page that was away comes back without a burst of ticks: the clock clamps long gaps.
  const double dt = (now - run->lastMs) / 1000.0;
  run->lastMs = now;
  bool left = false;
  const bool lockstep = run->options.autoplay || !run->options.replayFile.empty();
  const bool going = lockstep ? LockstepTurn(*run, left)
                              : WindowTurn(*run->session, *run->backend, run->options.TickLimit(),
                                           run->steps, dt, left);
  JsTurnTime(emscripten_get_now() - now);
  if (going) return;
  emscripten_cancel_main_loop();
  if (left && GameWnd::inst != nullptr) GameWnd::inst->OnLeave();
  int status = 0;
  if (PlaySession::inst != nullptr) {
    PlaySession::inst->Finish();
    if (!PlaySession::inst->Error().empty()) status = 1;
  }
  // The last frame stays on the page; the run's state stays too (the page is done with it).
  JsRunEnded(status);
}

}  // namespace

bool RunInPage(const AppOptions& options) {
  auto* run = new PageRun();  // kept for the life of the page
  run->options = options;
  run->backend = engine::CreateWebBackend();
  if (!run->backend->Open(engine::WindowOptions{})) {
    engine::Log::Error("ninefold: the page has no canvas to draw on");
    return false;
  }
  run->session = std::make_unique<Session>();
  // A game the bot or a replay plays is set up as headless (no sound, adverts or offers, which
  // would wait on a player) and only shown: its line is then the headless line.
  AppOptions setup = options;
  if (options.autoplay || !options.replayFile.empty()) setup.headless = true;
  if (!run->session->Start(setup, *run->backend)) return false;
  run->lastMs = emscripten_get_now();
  // 0: one turn per animation frame of the browser (which stops them while the page is hidden).
  emscripten_set_main_loop_arg(PageTurn, run, 0, 0);
  return true;
}
#endif
