// The engine's audio on SDL's dummy sound driver: clips by resource name, a missing or broken
// file as one error line and silence for that clip, sources given back for reuse.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_util.h"

namespace {

// The tests share the one process-wide Audio, so each of them opens it in SetUp and closes it in
// TearDown. The driver variable is set before Open because SDL reads it when its audio starts.
class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.SetFolder(std::string(NINEFOLD_SOURCE_DIR) + "/assets/sounds");
    ASSERT_TRUE(audio.Open());
  }
  void TearDown() override { audio.Close(); }
  engine::Audio& audio = engine::Audio::inst();
};

TEST_F(AudioTest, ShippedClipsLoadAndPlay) {
  for (const char* name : {"Sound/tq_sheji2", "Sound/line_dingding", "Sound/方块下落"}) {
    SCOPED_TRACE(name);
    const engine::Audio::Clip clip = audio.Load(name);
    EXPECT_GT(clip, 0);
    EXPECT_EQ(audio.Load(name), clip) << "loaded once";
  }
  const std::int64_t before = audio.Started();
  audio.PlayOneShot(audio.Load("Sound/tq_win"), 1.0f);
  const engine::Audio::Source source = audio.CreateSource();
  audio.Play(source, audio.Load("Sound/els_daojis1"), 0.5f, true);
  EXPECT_TRUE(audio.IsPlaying(source));
  audio.Stop(source);
  EXPECT_FALSE(audio.IsPlaying(source));
  // Started counts starts, not what is sounding now: the one-shot and the Play add one each, and
  // Stop takes nothing away.
  EXPECT_EQ(audio.Started(), before + 2);
}

TEST_F(AudioTest, MissingOrBrokenClipIsOneErrorLineAndSilence) {
  testsupport::TempDir dir;
  testsupport::WriteBytes(dir.File("broken.wav"), "RIFF....WAVEfmt not really a sound");
  audio.SetFolder(dir.Path());
  testsupport::LogCapture log;
  for (const char* name : {"Sound/missing", "Sound/broken"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(audio.Load(name), 0);
    // A failed clip is remembered as failed: each name is loaded three times here, yet the log
    // ends with two errors, one per name.
    EXPECT_EQ(audio.Load(name), 0);
    const std::int64_t before = audio.Started();
    audio.PlayOneShot(audio.Load(name), 1.0f);  // plays nothing, and goes on
    EXPECT_EQ(audio.Started(), before);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(AudioTest, SourcesRunOutAndComeBack) {
  std::vector<engine::Audio::Source> taken;
  for (int i = 0; i < engine::Audio::kSources; ++i) taken.push_back(audio.CreateSource());
  // With all kSources handles taken the answer is -1, not a handle already in use.
  EXPECT_EQ(audio.CreateSource(), -1);
  audio.ReleaseSource(taken[3]);
  // Only one source is free at this point, so the next request has to return exactly that one.
  EXPECT_EQ(audio.CreateSource(), taken[3]);
}

// Uses no fixture, since AudioTest's SetUp insists that Open succeeds.
TEST(AudioWithoutDevice, EverythingIsSilentAfterOneLine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Audio& audio = engine::Audio::inst();
  testsupport::LogCapture log;
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.Open());
  EXPECT_EQ(audio.Load("Sound/tq_win"), 0);
  audio.PlayOneShot(1, 1.0f);
  // Whatever CreateSource answers without a device goes straight into Play, which has to put up
  // with it.
  audio.Play(audio.CreateSource(), 1, 1.0f, true);
  EXPECT_EQ(audio.Started(), 0);
  EXPECT_EQ(log.Lines().size(), 1u);
  audio.Close();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
