// The sound manager's throttling and mixing, counted on SDL's dummy sound driver: a stream of
// hits gives a hit sound at most once per 21 ms of frame time, bombs are never held back, the
// lightning and special-ball sounds never overlap themselves, loops keep their volume.
#include "ui_framework/sound_mgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio.h"
#include "gui/groot.h"

namespace {

class SoundMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.SetFolder(std::string(NINEFOLD_SOURCE_DIR) + "/assets/sounds");
    ASSERT_TRUE(audio.Open());
    gui::GRoot::inst().SetSoundVolume(1.0f);
  }
  void TearDown() override { audio.Close(); }

  // One drawn frame of `ms` with `ticks` fixed steps, `hits` raised in each.
  std::int64_t Frame(SoundMgr& sound, int ms, int ticks, bool hit, bool bomb = false) {
    const std::int64_t before = audio.Started();
    for (int i = 0; i < ticks; ++i) {
      sound.isHitSound = hit;
      sound.isZhaDanSound = bomb;
      sound.PlayAudio();
    }
    sound.Update(ms);
    return audio.Started() - before;
  }

  engine::Audio& audio = engine::Audio::inst();
};

TEST_F(SoundMgrTest, HitsAreThrottledAndBombsAreNot) {
  SoundMgr sound;
  // Twenty hits in one 16 ms frame after a quiet time: one sound.
  EXPECT_EQ(Frame(sound, 16, 20, true), 1);
  // Hits in every frame at 60 frames a second: at most every second frame.
  int played = 0;
  for (int f = 0; f < 60; ++f) played += static_cast<int>(Frame(sound, 16, 1, true));
  EXPECT_EQ(played, 30);
  // A bomb in every fixed step plays every fixed step.
  EXPECT_EQ(Frame(sound, 16, 3, false, true), 3);
}

TEST_F(SoundMgrTest, LightningAndSpecialBallDoNotOverlapThemselves) {
  SoundMgr sound;
  std::int64_t before = audio.Started();
  for (int i = 0; i < 10; ++i) {
    sound.isShandianSound = true;
    sound.isBuffSound = true;
    sound.PlayAudio();
  }
  EXPECT_EQ(audio.Started() - before, 2);
}

TEST_F(SoundMgrTest, LoopsStartAndStop) {
  SoundMgr sound;
  const std::int64_t before = audio.Started();
  sound.PlayDida();
  SoundMgr::RotatePlay();
  EXPECT_EQ(audio.Started() - before, 2);
  sound.StopDida();
  SoundMgr::RotateStop();
}

TEST_F(SoundMgrTest, OneShotsOfTheToolkitFollowTheSoundSwitch) {
  EngineSoundPlayer player;
  gui::GRoot::inst().SetSoundPlayer(&player);
  std::int64_t before = audio.Started();
  gui::GRoot::inst().PlayOneShotSound("Sound/line_dingding");
  EXPECT_EQ(audio.Started() - before, 1);
  gui::GRoot::inst().SetSoundVolume(0.0f);  // sound off
  gui::GRoot::inst().PlayOneShotSound("Sound/line_dingding");
  EXPECT_EQ(audio.Started() - before, 1);
  gui::GRoot::inst().SetSoundPlayer(nullptr);
  gui::GRoot::inst().SetSoundVolume(1.0f);
}

}  // namespace
