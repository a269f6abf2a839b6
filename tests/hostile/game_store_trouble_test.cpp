// The game started on a player's store that cannot be written now plays, says that progress
// cannot be saved (in the log and on the screen), exits normally and leaves every byte of the
// store as it was.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/settings_store.h"
#include "tests/hostile/hostile_util.h"
#include "tests/support/test_util.h"

namespace {

using hostile::Trouble;
namespace fs = std::filesystem;

const std::string kProgram = std::string(NINEFOLD_BINARY_DIR) + "/app/ninefold";

// Runs a command and answers its status and everything it printed.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    status = ::pclose(pipe);
  }
  return out;
}

// The pixel (0xAARRGGBB) at a point given as fractions of a PNG's width and height.
std::uint32_t PixelOfPng(const std::string& path, double fx, double fy) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::uint32_t pixel = 0;
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    const int x = static_cast<int>(cairo_image_surface_get_width(png) * fx);
    const int y = static_cast<int>(cairo_image_surface_get_height(png) * fy);
    const unsigned char* row =
        cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
    pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  cairo_surface_destroy(png);
  return pixel;
}

TEST(GameStoreTrouble, ThePlayersStoreSurvivesEveryStartThatCannotSave) {
  for (Trouble trouble :
       {Trouble::ReadOnlyFile, Trouble::HeldLock, Trouble::ExclusiveLock, Trouble::FullDisk}) {
    SCOPED_TRACE(hostile::Name(trouble));
    testsupport::TempDir data;
    const std::string path = data.File("settings.db");
    engine::SettingsStore::Open(path)->SetInt("Coin", 4321);
    const std::string before = testsupport::ReadBytes(path);
    hostile::PrepareFiles(trouble, data.Path(), path);
    // A full disk takes no picture either.
    const bool picture = trouble != Trouble::FullDisk;
    const std::string shot = data.File("shot.png");
    std::string report;
    {
      hostile::HeldLock lock(trouble, path);
      report = hostile::RunInChild(trouble, [&] {
        int status = -1;
        const std::string out = RunCommand(kProgram + " --headless --data-dir " + data.Path() +
                                               " --config " + data.File("none.json") +
                                               " --endless --autoplay --seed 5 --max-ticks 120" +
                                               (picture ? " --screenshot " + shot : ""),
                                           status);
        std::string r =
            WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed";
        if (out.find("progress cannot be saved") != std::string::npos) r += ", told";
        if (out.find("{\"mode\":\"endless\"") != std::string::npos) r += ", played";
        return r;
      });
    }
    EXPECT_EQ(report, "exit 0, told, played");
    EXPECT_EQ(testsupport::ReadBytes(path), before);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    if (picture) {
      // The banner is on the screen: its red band across the top of the picture.
      const std::uint32_t pixel = PixelOfPng(shot, 36.0 / 640, 40.0 / 1136);
      EXPECT_GT((pixel >> 16) & 0xff, 0x70u) << std::hex << pixel;
      EXPECT_LT((pixel >> 8) & 0xff, 0x30u) << std::hex << pixel;
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(engine::SettingsStore::Open(path)->GetInt("Coin"), 4321);
  }
}

}  // namespace
