// The game played with keys alone: the arrows aim where a player means to, Space launches,
// the digit keys are the tool buttons and P pauses; a key-played game records and replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/run.h"
#include "engine/canvas.h"
#include "engine/headless_backend.h"
#include "engine/input.h"
#include "progress/my_data.h"
#include "session/auto_aim.h"
#include "session/game_wnd.h"
#include "session/key_aim.h"
#include "session/play_session.h"
#include "tests/support/test_util.h"
#include "ui/screen_note.h"
#include "ui_framework/screen_links.h"

namespace {

using engine::Key;
using engine::KeyPress;

// A headless backend that lets the test act before each frame, and types the keys it is
// given a few a frame, as fast as a quick player.
class ScriptedBackend final : public engine::HeadlessBackend {
 public:
  explicit ScriptedBackend(std::function<void(ScriptedBackend&)> beforeFrame)
      : beforeFrame_(std::move(beforeFrame)) {}
  bool PollEvents(engine::Input& input, engine::Screen& screen) override {
    if (typed_ < typing_.size()) {
      for (int i = 0; i < 4 && typed_ < typing_.size(); ++i) InjectKey(typing_[typed_++]);
    } else {
      beforeFrame_(*this);
    }
    return HeadlessBackend::PollEvents(input, screen);
  }
  // Queues presses to type; the script is not called until they are all typed.
  void Type(KeyPress press) { typing_.push_back(press); }

 private:
  std::function<void(ScriptedBackend&)> beforeFrame_;
  std::vector<KeyPress> typing_;
  std::size_t typed_ = 0;
};

// Runs a headless level game; `script` acts before each frame. Answers its result line.
std::string Play(AppOptions options, const std::function<void(ScriptedBackend&)>& script) {
  std::string result;
  ScriptedBackend backend([&](ScriptedBackend& b) {
    if (PlaySession::inst != nullptr && !PlaySession::inst->Lines().empty())
      result = PlaySession::inst->Lines().back();
    if (script) script(b);
  });
  EXPECT_EQ(RunApp(options, &backend), 0);
  return result;
}

AppOptions LevelOptions(const testsupport::TempDir& data, int level) {
  AppOptions options;
  options.headless = true;
  options.dataDir = data.Path();
  options.level = level;
  options.seed = 11;
  options.maxTicks = 60000;
  return options;
}

// Types the presses that turn the key aim from `from` to `to` degrees: whole steps, then
// fine ones with Shift.
void TypeTurn(ScriptedBackend& b, float from, float to) {
  float d = to - from;
  const Key way = d < 0 ? Key::Left : Key::Right;
  d = std::fabs(d);
  for (; d >= KeyAim::kStepDegrees; d -= KeyAim::kStepDegrees) b.Type({way, false});
  for (; d >= KeyAim::kFineStepDegrees / 2; d -= KeyAim::kFineStepDegrees) b.Type({way, true});
}

float Degrees(engine::Vector2 dir) {
  return std::atan2(dir.x, -dir.y) * 180.0f / 3.14159265f;
}

TEST(Keys, ALevelIsWonWithKeysAloneAndItsRecordReplaysTheSameGame) {
  testsupport::TempDir data;
  AppOptions options = LevelOptions(data, 2);
  options.recordFile = data.File("keys.aims");
  AutoAim bot;
  int aimedAt = -1;
  std::vector<float> aimed;
  const std::string won = Play(options, [&](ScriptedBackend& b) {
    GameWnd* game = GameWnd::inst;
    if (game == nullptr || !KeyAim::Waits(*game) || game->Launches() == aimedAt) return;
    // Where the bot would shoot, typed as a player types it: from the last shot's direction.
    aimedAt = game->Launches();
    const float want = std::clamp(Degrees(bot.Choose(*game)), -70.0f, 70.0f);
    TypeTurn(b, Degrees(game->LaunchDir()), want);
    b.Type({Key::Space, false});
    aimed.push_back(want);
  });
  ASSERT_NE(won.find("\"result\":\"won\""), std::string::npos) << won;
  ASSERT_FALSE(aimed.empty());

  AppOptions replay = LevelOptions(data, 2);
  replay.replayFile = options.recordFile;
  EXPECT_EQ(Play(replay, nullptr), won);
}

TEST(Keys, TheAimTurnsByStepsWithinItsLimitsAndTheShotGoesWhereTheGuidePointed) {
  testsupport::TempDir data;
  struct Case {
    std::vector<KeyPress> presses;
    float degrees;  // of the shot
  } cases[] = {
      {{{Key::Right, false}, {Key::Right, false}, {Key::Right, false}}, 6.0f},
      {{{Key::Left, false}, {Key::Left, true}, {Key::Left, true}}, -2.5f},
      {std::vector<KeyPress>(60, {Key::Right, false}), KeyAim::kMaxDegrees},
      {{}, 0.0f},  // Space alone: the last direction, straight up at the start
  };
  for (const Case& c : cases) {
    float shot = 1000.0f;
    bool sent = false;
    Play(LevelOptions(data, 5), [&](ScriptedBackend& b) {
      GameWnd* game = GameWnd::inst;
      if (game == nullptr) return;
      if (!sent && KeyAim::Waits(*game)) {
        for (const KeyPress& p : c.presses) b.Type(p);
        b.Type({Key::Space, false});
        sent = true;
      } else if (sent && game->Launches() == 1 && shot > 999.0f) {
        shot = Degrees(game->LaunchDir());
        b.RequestClose();
      }
    });
    EXPECT_NEAR(shot, c.degrees, 0.01f) << c.presses.size() << " presses";
  }
}

TEST(Keys, DigitsPressTheToolButtonsPPausesAndResumesAndMSwitchesTheSound) {
  testsupport::TempDir data;
  int step = 0;
  int ballsBefore = 0;
  bool soundOff = false;
  Play(LevelOptions(data, 5), [&](ScriptedBackend& b) {
    GameWnd* game = GameWnd::inst;
    if (game == nullptr || step > 3) return;
    if (step == 0 && KeyAim::Waits(*game)) {
      ballsBefore = game->_BallNum();
      b.InjectKey({Key::Tool2, false});  // more balls
      step = 1;
    } else if (step == 1) {
      EXPECT_GT(game->_BallNum(), ballsBefore) << "key 2 did not add balls";
      soundOff = MyData::inst->isSound;
      b.InjectKey({Key::Mute, false});
      b.InjectKey({Key::Pause, false});
      step = 2;
    } else if (step == 2) {
      EXPECT_NE(MyData::inst->isSound, soundOff) << "M did not switch the sound";
      EXPECT_EQ(ScreenNote::Text(), ScreenText(soundOff ? "SoundOnNote" : "SoundOffNote"));
      EXPECT_TRUE(game->Paused()) << "P did not pause";
      b.InjectKey({Key::Pause, false});
      step = 3;
    } else if (step == 3) {
      if (!game->Paused()) {
        step = 4;
        b.RequestClose();
      }
    }
  });
  EXPECT_EQ(step, 4) << "P did not close the pause window";
}

}  // namespace
