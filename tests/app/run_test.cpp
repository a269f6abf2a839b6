// The program as a whole: exit codes, headless determinism, and the window backend under
// SDL's dummy video driver.
#include "app/run.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/board_view.h"
#include "board/game_layout.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/sdl_backend.h"
#include "session/app_param.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

class Program : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ninefold_run_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the built program with `args`; returns its exit status and keeps its stderr.
  int Run(const std::string& args) {
    std::string errFile = (dir_ / "stderr.txt").string();
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kProgram + " " + args +
                      " >/dev/null 2>" + errFile;
    int raw = std::system(cmd.c_str());
    stderr_ = Slurp(errFile);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::string stderr_;
};

TEST_F(Program, BadFlagsExitTwoWithOneLine) {
  for (const char* args :
       {"--bogus", "--max-ticks", "--max-ticks -4", "--max-ticks abc", "--seed x --headless"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    ASSERT_FALSE(stderr_.empty());
    EXPECT_EQ(stderr_.find('\n'), stderr_.size() - 1) << stderr_;
  }
  EXPECT_EQ(Run("--help"), 0);
}

TEST_F(Program, HeadlessRunsWithTheSameSeedGiveTheSameScreenshot) {
  std::string common = "--headless --max-ticks 30 --seed 42 --data-dir " + Path("data");
  ASSERT_EQ(Run(common + " --screenshot " + Path("a.png")), 0) << stderr_;
  ASSERT_EQ(Run(common + " --screenshot " + Path("b.png")), 0) << stderr_;
  std::string a = Slurp(Path("a.png"));
  ASSERT_GT(a.size(), 8u);
  EXPECT_EQ(a.substr(1, 3), "PNG");
  EXPECT_EQ(a, Slurp(Path("b.png")));
  // The second run counted a second launch in the same data folder.
  EXPECT_TRUE(fs::exists(Path("data/settings.db")));
}

TEST_F(Program, AWindowAsksForConsentOnTheFirstStartUnlessAdvertsAreOff) {
  ASSERT_EQ(Run("--max-ticks 20 --data-dir " + Path("ads")), 0) << stderr_;
  EXPECT_NE(stderr_.find("consent: asking the player"), std::string::npos) << stderr_;
  ASSERT_EQ(Run("--max-ticks 20 --no-ads --data-dir " + Path("noads")), 0) << stderr_;
  EXPECT_EQ(stderr_.find("consent:"), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find("ads: off"), std::string::npos) << stderr_;
}

TEST_F(Program, APlayedLevelIsQueuedAsAnalyticsEventsOnDisk) {
  ASSERT_EQ(Run("--headless --level 1 --autoplay --seed 5 --data-dir " + Path("data")), 0)
      << stderr_;
  const std::string queue = Slurp(Path("data/analytics-queue.jsonl"));
  EXPECT_NE(queue.find(R"("event":"level_start","label":"1")"), std::string::npos) << queue;
  EXPECT_NE(queue.find(R"("event":"level_finish","label":"1")"), std::string::npos) << queue;
}

TEST_F(Program, WindowedRunStopsAtTheTickLimit) {
  EXPECT_EQ(Run("--max-ticks 5 --data-dir " + Path("data") + " --screenshot " + Path("w.png")), 0)
      << stderr_;
  EXPECT_TRUE(fs::exists(Path("w.png")));
}

// A level started from the command line in a window opens its offers before the interface is
// up; when the game comes to the front they stay over it (here the ball gift of level 10, whose
// green price button stands in the middle), rather than hide behind the game, which waits for
// them.
TEST_F(Program, TheOfferOfALevelStartedFromTheCommandLineShowsOverTheGame) {
  ASSERT_EQ(Run("--max-ticks 240 --no-ads --level 10 --data-dir " + Path("data") +
                " --screenshot " + Path("gift.png")),
            0)
      << stderr_;
  std::unique_ptr<engine::Image> shot = engine::Image::DecodePng(Slurp(Path("gift.png")));
  ASSERT_NE(shot, nullptr);
  const float w = static_cast<float>(shot->Width());
  const float h = static_cast<float>(shot->Height());
  const float scale = std::min(w / 640.0f, h / 1136.0f);
  const int x = static_cast<int>((w - 640.0f * scale) / 2 + 300.0f * scale);
  const int y = static_cast<int>((h - 1136.0f * scale) / 2 + 720.0f * scale);
  const std::uint32_t argb = shot->canvas().PixelAt(x, y);
  const int red = static_cast<int>((argb >> 16) & 0xff);
  const int green = static_cast<int>((argb >> 8) & 0xff);
  EXPECT_TRUE(green > 150 && red < 120) << std::hex << argb << " at " << std::dec << x << "," << y;
}

// The splash fades out over the plain background: the empty board behind it does not flash
// through before the main screen comes.
TEST_F(Program, TheSplashFadesOutOverThePlainBackground) {
  // 2.1 s: the splash is two thirds through its fade.
  ASSERT_EQ(Run("--max-ticks 131 --no-ads --data-dir " + Path("data") + " --screenshot " +
                Path("fade.png")),
            0)
      << stderr_;
  std::unique_ptr<engine::Image> shot = engine::Image::DecodePng(Slurp(Path("fade.png")));
  ASSERT_NE(shot, nullptr);
  const float w = static_cast<float>(shot->Width());
  const float h = static_cast<float>(shot->Height());
  const float scale = std::min(w / 640.0f, h / 1136.0f);
  // Where the board's orange bottom wall would be.
  const int x = static_cast<int>((w - 640.0f * scale) / 2 + 320.0f * scale);
  const int y = static_cast<int>((h - 1136.0f * scale) / 2 + (GameLayout::kOrigin.y + 780) * scale);
  const std::uint32_t argb = shot->canvas().PixelAt(x, y);
  EXPECT_LT(static_cast<int>((argb >> 16) & 0xff), 0x60) << std::hex << argb;
}

TEST_F(Program, UnwritableScreenshotFails) {
  EXPECT_EQ(Run("--headless --max-ticks 1 --data-dir " + Path("data") +
                " --screenshot /nonexistent-dir/x.png"),
            1);
}

// The board picture: pixels of the design area at the content scale.
TEST_F(Program, FrameShowsTheBoardAndTheFinger) {
  engine::HeadlessBackend backend;
  AppOptions options;
  options.headless = true;
  options.maxTicks = 2;
  options.dataDir = Path("data");
  backend.InjectTouch({0, engine::TouchPhase::Began, {320, 100}});
  ASSERT_EQ(RunApp(options, &backend), 0);
  // The program's frames show the interface (splash, then the main screen) over the board
  // picture; draw the board picture alone as the run left the screen and the finger.
  auto picture = engine::Canvas::Create(backend.Width(), backend.Height());
  DrawBoardFrame(*picture, engine::Screen::inst(), engine::Input::inst());
  engine::Canvas* frame = picture.get();
  ASSERT_EQ(frame->Width(), 640);
  // Bottom wall: board y 748..808, drawn from the board origin.
  EXPECT_EQ(frame->PixelAt(320, static_cast<int>(GameLayout::kOrigin.y) + 780), 0xffe0a040u);
  // Left wall: board x -10..10.
  EXPECT_EQ(frame->PixelAt(5, static_cast<int>(GameLayout::kOrigin.y) + 300), 0xff6c7bd0u);
  // The finger is down at (320, 100): its marker lightens the design area there.
  EXPECT_NE(frame->PixelAt(320, 100), frame->PixelAt(320, 130));
}

TEST_F(Program, NotchFromTheConfigurationMovesTheDesignBelowIt) {
  {
    std::ofstream config(Path("config.json"));
    config << R"({"notch_height": 100, "platform_version": 23})";
  }
  engine::HeadlessBackend backend;
  AppOptions options;
  options.headless = true;
  options.maxTicks = 1;
  options.dataDir = Path("data");
  options.configFile = Path("config.json");
  ASSERT_EQ(RunApp(options, &backend), 0);
  EXPECT_EQ(AppParam::FitHeight, 100);
  EXPECT_EQ(AppParam::ScreenHeight, 1136 - 100);
  // s stays 1 on 640 x 1136; the design is centred in the 1036 pixels below the notch, so it
  // starts 50 pixels lower than without a notch.
  auto picture = engine::Canvas::Create(backend.Width(), backend.Height());
  DrawBoardFrame(*picture, engine::Screen::inst(), engine::Input::inst());
  engine::Canvas* frame = picture.get();
  int wallTop = static_cast<int>(GameLayout::kOrigin.y) + GameLayout::height + 50;
  EXPECT_EQ(frame->PixelAt(320, wallTop + 2), 0xffe0a040u);
  EXPECT_NE(frame->PixelAt(320, wallTop - 2), 0xffe0a040u);
}

TEST(SdlBackend, MouseBecomesTouchesInDesignUnits) {
  engine::SdlBackend backend;
  ASSERT_TRUE(backend.Open({"test", 1280, 1136}));  // twice as wide as the design
  engine::Screen screen;
  engine::Input input;
  ASSERT_TRUE(backend.PollEvents(input, screen));
  EXPECT_EQ(screen.Width(), backend.Width());

  auto push = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEMOTION, 10, 10);  // no button: not a touch
  push(SDL_MOUSEBUTTONDOWN, 320 + 100, 200);
  push(SDL_MOUSEMOTION, 320 + 110, 210);
  push(SDL_MOUSEBUTTONUP, 320 + 120, 220);
  ASSERT_TRUE(backend.PollEvents(input, screen));
  float k = static_cast<float>(backend.Width()) / 1280.0f;  // pixels per window point
  ASSERT_EQ(input.Pending().size(), 3u);
  EXPECT_EQ(input.Pending()[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.Pending()[0].position, screen.ToDesign({420 * k, 200 * k}));
  EXPECT_EQ(input.Pending()[2].phase, engine::TouchPhase::Ended);
  EXPECT_EQ(input.Pending()[2].position, screen.ToDesign({440 * k, 220 * k}));

  // A frame drawn with the canvas reaches the window.
  engine::Canvas* canvas = backend.BeginFrame();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->Width(), backend.Width());
  DrawBoardFrame(*canvas, screen, input);
  backend.EndFrame();

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend.PollEvents(input, screen));
  backend.Close();
}

}  // namespace

namespace {

// On a desktop the pointer moving over the window, a key or the wheel is the player too: an
// idle, dimmed screen wakes for them, though none of them is a touch.
TEST(SdlBackend, PointerKeysAndWheelWakeTheIdleScreenWithoutTouching) {
  engine::SdlBackend backend;
  ASSERT_TRUE(backend.Open({"test", 640, 1136}));
  engine::Screen screen;
  engine::Input input;
  ASSERT_TRUE(backend.PollEvents(input, screen));
  input.TakeTouched();
  EXPECT_FALSE(input.TakeTouched()) << "nothing happened";
  SDL_Event e{};
  for (const Uint32 type : {SDL_MOUSEMOTION, SDL_KEYDOWN, SDL_MOUSEWHEEL}) {
    e = {};
    e.type = type;
    if (type == SDL_KEYDOWN) e.key.keysym.sym = SDLK_a;
    if (type == SDL_MOUSEWHEEL) e.wheel.y = 1;
    SDL_PushEvent(&e);
    ASSERT_TRUE(backend.PollEvents(input, screen));
    EXPECT_TRUE(input.TakeTouched()) << type;
    EXPECT_FALSE(input.TakeTouched()) << type << ": once";
    EXPECT_TRUE(input.Pending().empty()) << type << ": no touch";
  }
  backend.Close();
}

// A resized window keeps the whole design area visible: a wide window gives the design its
// full height and centres it, with the extra room left and right.
TEST(SdlBackend, ResizedWindowShowsTheWholeDesign) {
  engine::SdlBackend backend;
  ASSERT_TRUE(backend.Open({"test", 640, 1136}));
  engine::Screen screen;
  engine::Input input;
  ASSERT_TRUE(backend.PollEvents(input, screen));
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 800);
  ASSERT_TRUE(backend.PollEvents(input, screen));
  ASSERT_EQ(backend.Width(), 1000);
  ASSERT_EQ(screen.Width(), 1000);
  ASSERT_EQ(screen.Height(), 800);
  const float s = 800.0f / 1136.0f;
  EXPECT_FLOAT_EQ(screen.ContentScale(), s);

  engine::Canvas* canvas = backend.BeginFrame();
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->Width(), 1000);
  ASSERT_EQ(canvas->Height(), 800);
  DrawBoardFrame(*canvas, screen, input);
  // The bottom wall (board y 748..808) spans the design width, centred in the window.
  const int wallY = static_cast<int>((GameLayout::kOrigin.y + 778.0f) * s);
  const int left = static_cast<int>((1000.0f - 640.0f * s) / 2.0f);
  for (int x : {left + 3, 500, left + static_cast<int>(640.0f * s) - 3})
    EXPECT_EQ(canvas->PixelAt(x, wallY), 0xffe0a040u) << x;
  // Beside the design area the background shows, not the wall.
  EXPECT_NE(canvas->PixelAt(left - 3, wallY), 0xffe0a040u);
  EXPECT_NE(canvas->PixelAt(1000 - left + 3, wallY), 0xffe0a040u);
  backend.EndFrame();
  backend.Close();
}

}  // namespace

namespace {

TEST(SdlBackend, WindowPlacementIsKeptUnlessItWouldBeOffEveryDisplay) {
  engine::SdlBackend backend;
  ASSERT_TRUE(backend.Open({"test", 640, 1136}));
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  const engine::Placement wanted{display.x + 40, display.y + 30, 560, 600};
  ASSERT_TRUE(backend.SetPlacement(wanted));
  engine::Placement got;
  ASSERT_TRUE(backend.GetPlacement(got));
  EXPECT_EQ(got.width, wanted.width);
  EXPECT_EQ(got.height, wanted.height);
  // Off every display, or a size no window has: the window stays as it is.
  EXPECT_FALSE(backend.SetPlacement({display.x + display.w + 5000, 0, 560, 600}));
  EXPECT_FALSE(backend.SetPlacement({display.x, display.y, 10, 10}));
  ASSERT_TRUE(backend.GetPlacement(got));
  EXPECT_EQ(got.width, wanted.width);
  backend.Close();
}

}  // namespace
