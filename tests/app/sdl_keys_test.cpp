// The SDL window's keys and gamepads become the game's key presses: each keyboard key and pad
// button the game uses, Shift, held repeats, the back key, the stick's aim with its dead zone,
// and a pad plugged out and in again while the window is open (SDL's virtual controller).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/sdl_backend.h"

namespace {

using engine::Key;

class SdlKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend_.Open({"test", 640, 1136})); }
  void TearDown() override { backend_.Close(); }
  // The presses the next poll gives; the queue is emptied.
  std::vector<engine::KeyPress> Poll() {
    EXPECT_TRUE(backend_.PollEvents(input_, screen_));
    std::vector<engine::KeyPress> out(input_.PendingKeys().begin(), input_.PendingKeys().end());
    input_.DispatchKeys(nullptr);
    return out;
  }
  engine::SdlBackend backend_;
  engine::Screen screen_;
  engine::Input input_;
};

TEST_F(SdlKeys, KeyboardKeysBecomeTheGamesKeys) {
  struct Case {
    SDL_Keycode code;
    Uint16 mod;
    Uint8 repeat;
    std::optional<engine::KeyPress> press;  // none: not a key of the game
  } cases[] = {
      {SDLK_LEFT, 0, 0, {{Key::Left, false}}},
      {SDLK_a, 0, 0, {{Key::Left, false}}},
      {SDLK_d, KMOD_LSHIFT, 0, {{Key::Right, true}}},
      {SDLK_RIGHT, 0, 1, {{Key::Right, false}}},  // held: each repeat turns the aim further
      {SDLK_SPACE, 0, 0, {{Key::Space, false}}},
      {SDLK_RETURN, 0, 0, {{Key::Enter, false}}},
      {SDLK_KP_ENTER, 0, 0, {{Key::Enter, false}}},
      {SDLK_RETURN, 0, 1, std::nullopt},  // a held Enter launches once
      {SDLK_TAB, KMOD_RSHIFT, 0, {{Key::Tab, true}}},
      {SDLK_1, 0, 0, {{Key::Tool1, false}}},
      {SDLK_6, 0, 0, {{Key::Tool6, false}}},
      {SDLK_KP_3, 0, 0, {{Key::Tool3, false}}},
      {SDLK_7, 0, 0, std::nullopt},
      {SDLK_p, 0, 0, {{Key::Pause, false}}},
      {SDLK_m, 0, 0, {{Key::Mute, false}}},
      {SDLK_x, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.code;
    e.key.keysym.mod = c.mod;
    e.key.repeat = c.repeat;
    SDL_PushEvent(&e);
    const std::vector<engine::KeyPress> got = Poll();
    if (c.press) {
      ASSERT_EQ(got.size(), 1u) << SDL_GetKeyName(c.code);
      EXPECT_EQ(got[0], *c.press) << SDL_GetKeyName(c.code);
    } else {
      EXPECT_TRUE(got.empty()) << SDL_GetKeyName(c.code);
    }
  }
  // Escape is the back key, not a key press.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  EXPECT_TRUE(Poll().empty());
  EXPECT_TRUE(input_.TakeBack());
}

TEST_F(SdlKeys, AVirtualGamepadsButtonsAndStickReachTheGameAndItCanBePluggedOutAndIn) {
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Poll();
  EXPECT_EQ(backend_.PadCount(), 1) << "the pad plugged in was not taken";

  struct Case {
    SDL_GameControllerButton button;
    std::optional<Key> key;  // none: the back key
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadA},
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_B, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(pad, c.button, 1);
    const std::vector<engine::KeyPress> down = Poll();
    SDL_JoystickSetVirtualButton(pad, c.button, 0);
    EXPECT_TRUE(Poll().empty()) << "a release is no press";
    if (c.key) {
      ASSERT_EQ(down.size(), 1u) << c.button;
      EXPECT_EQ(down[0].key, *c.key) << c.button;
    } else {
      EXPECT_TRUE(down.empty());
      EXPECT_TRUE(input_.TakeBack()) << "B is the back key";
    }
  }

  // The stick: nothing inside its dead zone, full aside is full aim.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 4000);
  Poll();
  EXPECT_EQ(input_.AimAxis(), 0.0f);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Poll();
  EXPECT_FLOAT_EQ(input_.AimAxis(), -1.0f);
  // Pushed down, it steps the focus once until it comes back.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  std::vector<engine::KeyPress> stepped = Poll();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 31000);
  EXPECT_TRUE(Poll().empty());
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_EQ(stepped[0].key, Key::Down);

  // Plugged out with the stick aside: the aim stops; plugged in again, it is taken again.
  SDL_JoystickClose(pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  Poll();
  EXPECT_EQ(backend_.PadCount(), 0);
  EXPECT_EQ(input_.AimAxis(), 0.0f);
  const int again = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(again, 0);
  Poll();
  EXPECT_EQ(backend_.PadCount(), 1);
  SDL_JoystickDetachVirtual(again);
}

}  // namespace
