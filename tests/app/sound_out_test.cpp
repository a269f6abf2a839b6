// Sound really comes out: the program in a window (SDL's dummy video) plays a level with the
// bot while SDL's disk sound driver writes what was mixed to a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/test_util.h"

namespace {

const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

TEST(SoundOut, APlayedLevelWritesSamplesThatAreNotSilence) {
  testsupport::TempDir dir;
  const std::string out = dir.File("mixed.raw");
  const std::string command =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + out + " " + kProgram +
      " --data-dir " + dir.File("data") +
      " --level 1 --autoplay --no-ads --max-ticks 240 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string bytes = testsupport::ReadBytes(out);
  ASSERT_GT(bytes.size(), 1000u);
  int loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + i, 2);
    if (sample > 2000 || sample < -2000) ++loud;
  }
  EXPECT_GT(loud, 100) << "only silence was mixed";
}

TEST(SoundOut, WithSoundSwitchedOffNothingIsHeard) {
  testsupport::TempDir dir;
  const std::string out = dir.File("mixed.raw");
  // The stored sound switch, off ("isSound" 1), through a first run's store.
  const std::string data = dir.File("data");
  const std::string base = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + out +
                           " " + kProgram + " --data-dir " + data +
                           " --level 1 --autoplay --no-ads ";
  ASSERT_EQ(std::system((base + "--max-ticks 1 >/dev/null 2>&1").c_str()), 0);
  const std::string set =
      "sqlite3 " + data + "/settings.db \"INSERT OR REPLACE INTO settings VALUES('isSound', 1)\"";
  ASSERT_EQ(std::system(set.c_str()), 0);
  ASSERT_EQ(std::system((base + "--max-ticks 240 >/dev/null 2>&1").c_str()), 0);
  const std::string bytes = testsupport::ReadBytes(out);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
}

}  // namespace
