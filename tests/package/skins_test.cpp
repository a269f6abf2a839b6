// The 75 ball skins of the package: each is drawn at its diameter, fills a round ball, and no
// two look alike at board size, nor on their shop cards.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "gui/ui_package.h"
#include "progress/my_data.h"
#include "tests/support/interface_util.h"

namespace {

std::uint64_t PixelHash(const engine::Image& img) {
  std::uint64_t h = 1469598103934665603ull;
  auto& c = const_cast<engine::Image&>(img).canvas();
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) h = (h ^ c.PixelAt(x, y)) * 1099511628211ull;
  }
  return h;
}

TEST(BallSkins, EverySkinIsARoundBallOfItsDiameterAndNoTwoAreAlike) {
  gui::UIPackage* pkg = testsupport::LoadGamePackage();
  ASSERT_NE(pkg, nullptr);
  for (const char* prefix : {"", "shop_"}) {
    std::map<std::uint64_t, std::string> seen;
    for (int i = 0; i < 75; ++i) {
      const std::string name = prefix + MyData::GetBallName(i);
      const engine::Image* img = pkg->GetPicture(name);
      ASSERT_NE(img, nullptr) << name;
      const int d = MyData::GetBallDiameter(i);
      if (*prefix == '\0') {
        EXPECT_EQ(img->Width(), d) << name;
        EXPECT_EQ(img->Height(), d) << name;
      }
      auto& c = const_cast<engine::Image*>(img)->canvas();
      const int w = img->Width();
      // Opaque in the middle, clear in the corners: a ball, not a square.
      EXPECT_EQ(c.PixelAt(w / 2, w / 2) >> 24, 0xffu) << name;
      EXPECT_EQ(c.PixelAt(0, 0) >> 24, 0u) << name;
      auto [at, fresh] = seen.emplace(PixelHash(*img), name);
      EXPECT_TRUE(fresh) << name << " looks like " << at->second;
    }
  }
  testsupport::UnloadPackages();
}

}  // namespace
