// The settings for access: stored with the other settings as they change, read again by a new
// run, and followed by the interface (the text size, the captions of the sounds that carry
// meaning, shown as notes whether the sound is on or off).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/screen.h"
#include "engine/settings_store.h"
#include "gui/groot.h"
#include "gui/widgets.h"
#include "progress/access_settings.h"
#include "tests/support/game_interface.h"
#include "tests/support/interface_util.h"
#include "ui/access_wnd.h"
#include "ui/screen_note.h"
#include "ui/setting_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

TEST(Access, OptionsAreStoredAsTheyChangeAndReadAgainByANewRun) {
  engine::SettingsStore& store = engine::SettingsStore::inst();
  AccessSettings::Set(AccessOption::ReducedMotion, true);
  EXPECT_EQ(store.GetInt("access_reduced_motion"), 1);
  store.SetInt("access_colour_blind", 1);  // as a run before left it
  AccessSettings::Reload();
  EXPECT_TRUE(AccessSettings::Get().colourBlind());
  EXPECT_TRUE(AccessSettings::Get().reducedMotion());
  EXPECT_FALSE(AccessSettings::Get().captions());
  // A platform's suggestion counts only while the player never chose.
  AccessSettings::SuggestDefault(AccessOption::ContrastAim, true);
  AccessSettings::SuggestDefault(AccessOption::ReducedMotion, false);
  EXPECT_TRUE(AccessSettings::Get().contrastAim());
  EXPECT_TRUE(AccessSettings::Get().reducedMotion());
  EXPECT_FALSE(store.HasKey("access_contrast_aim")) << "a suggestion is not the player's choice";
}

TEST(Access, TheInterfaceFollowsLargerTextAndCaptionsTheSoundsThatCarryMeaning) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  AccessSettings::OnChanged(&accessibility::Apply);
  gui::GRoot& root = gui::GRoot::inst();
  root.SetSoundVolume(0.0f);  // sound off: the captions still show

  AccessSettings::Set(AccessOption::LargeText, true);
  EXPECT_FLOAT_EQ(gui::GTextField::TextScale(), AccessSettings::kLargeTextScale);

  struct Case {
    const char* sound;
    const char* caption;  // the text key; null: no caption
  } cases[] = {
      {"Sound/tq_lose", "CaptionLoss"},
      {"Sound/tq_win", "CaptionWin"},
      {"Sound/line_dingding", "CaptionCoins"},
      {"Sound/tq_sheji2", nullptr},  // a hit: no caption
  };
  for (const bool on : {false, true}) {
    AccessSettings::Set(AccessOption::Captions, on);
    for (const Case& c : cases) {
      ScreenNote::Tell("");
      root.PlayOneShotSound(c.sound);
      const std::string expected = on && c.caption != nullptr ? ScreenText(c.caption) : "";
      EXPECT_EQ(ScreenNote::Text(), expected) << c.sound << (on ? " with captions" : "");
    }
  }
  AccessSettings::Set(AccessOption::LargeText, false);
  AccessSettings::Set(AccessOption::Captions, false);
  EXPECT_FLOAT_EQ(gui::GTextField::TextScale(), 1.0f);
  testsupport::UnloadPackages();
}

TEST(Access, WithReducedMotionTheSettingsButtonsStandInPlaceInsteadOfSlidingIn) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  for (const bool calm : {false, true}) {
    AccessSettings::Set(AccessOption::ReducedMotion, calm);
    auto wnd = std::make_unique<SettingWnd>();
    ASSERT_TRUE(wnd->IsOpen());
    const gui::GObject* button = wnd->Wnd->GetChild("AccessBtn");
    const bool inPlace = std::abs(button->x() - engine::Screen::kDesignWidth / 2.0f) < 1.0f;
    EXPECT_EQ(inPlace, calm) << (calm ? "reduced motion still slides" : "no slide");
  }
  AccessSettings::Set(AccessOption::ReducedMotion, false);
  testsupport::UnloadPackages();
}

}  // namespace
