// The settings page, the rating prompt and its counter, the achievement tip and the idle
// dimming, with the shipped package and a bridge that records what it is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/config.h"
#include "engine/screen.h"
#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/transition.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "platform/sdk_utils.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "progress/time_mgr.h"
#include "tests/support/game_interface.h"
#include "ui/auto_brightness.h"
#include "ui/good_wnd.h"
#include "ui/screen_note.h"
#include "ui/setting_wnd.h"
#include "ui/task_wnd.h"
#include "ui/tip_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// A bridge that writes down each request.
class RecordingBridge final : public ISDKUtils {
 public:
  // The log belongs to the fixture and is held by reference, so the bridge has to be taken out
  // before the fixture's vector goes; TearDown does that.
  explicit RecordingBridge(std::vector<std::string>& log) : log_(log) {}
  void Init() override {}
  void Fit() override {}
  void GetOSVersion() override {}
  void JumpAppStore() override { log_.push_back("store"); }
  void SendEmail(const std::string& email, const std::string& title, const std::string& content,
                 const std::string& error) override {
    log_.push_back("mail " + email + " | " + title + " | " + content + " | " + error);
  }
  void JumpAppStoreUrl(const std::string& url) override { log_.push_back("open " + url); }
  void SetApplicationBrightnessTo(float value) override {
    // std::to_string writes six decimals, so 0.01f is logged as "brightness 0.010000"; the idle
    // test builds its expected entries with the same call.
    log_.push_back("brightness " + std::to_string(value));
  }

 protected:
  void SetAdOpen(bool) override {}
  void CopyText(const std::string& title, const std::string& text) override {
    log_.push_back("copy " + title + " | " + text);
  }

 private:
  std::vector<std::string>& log_;
};

class SmallDialogs : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    timers = std::make_unique<TimeMgr>(0.0);
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    SDKUtils::SetBridge(std::make_unique<RecordingBridge>(bridge));
    engine::Config::inst().LoadText(
        R"({"support_mail": "help@example.org", "privacy_page": "https://example.org/privacy",
            "store_page": "https://store.example/ninefold"})",
        "test");
    // GoodMgr keeps its count and its rated flag in statics. Without this, the opportunities
    // counted in one test would shift the offers of the next.
    GoodMgr::Reset();
  }
  // The windows are dropped while the interface root and the packages still exist, and the
  // packages are unloaded last. Profile and timers go in the reverse of the order SetUp made them.
  void TearDown() override {
    GoodWnd::Drop();
    TipWnd::Drop();
    ScreenNote::Drop();
    SDKUtils::SetBridge(nullptr);
    engine::Config::inst().Clear();
    gui::GRoot::inst().Reset();
    profile.reset();
    timers.reset();
    testsupport::UnloadPackages();
  }

  std::vector<std::string> bridge;
  std::unique_ptr<TimeMgr> timers;
  std::unique_ptr<MyData> profile;
};

TEST_F(SmallDialogs, SettingsButtonsReachTheBridgeWithTheConfiguredAddresses) {
  SettingWnd settings;
  testsupport::RunInterface(1.5f);  // the buttons have slid in
  Click(settings.Wnd->GetChild("PrivacyBtn"));
  Click(settings.Wnd->GetChild("ContactUsBtn"));
  Click(settings.Wnd->GetChild("RateUsBtn"));
  EXPECT_EQ(ScreenNote::Text(), "");  // the store opens: nothing to explain
  Click(settings.Wnd->GetChild("ShareBtn"));
  ASSERT_EQ(bridge.size(), 4u);
  EXPECT_EQ(bridge[0], "open https://example.org/privacy");
  // The " | " separators come from RecordingBridge: address, subject, body, error text. The body
  // starts with five line breaks as room to write, then a rule of 51 dashes, the game's name and
  // the translated mail text.
  EXPECT_EQ(bridge[1], "mail help@example.org | " + ScreenText("feedback") + " | \n\n\n\n\n" +
                           std::string(51, '-') + "\nNinefold\n" + ScreenText("email") + " | " +
                           ScreenText("EmailError"));
  EXPECT_EQ(bridge[2], "store");
  EXPECT_EQ(bridge[3], "copy " + ScreenText("Share") + " | " + ScreenText("shareContent"));
  // The player is told the text was copied.
  EXPECT_EQ(ScreenNote::Text(), ScreenText("ShareCopied"));
  // Rating from the settings page sets the same stored flag that stops the rating prompt, so a
  // player who rated here is not asked again.
  EXPECT_EQ(engine::SettingsStore::inst().GetInt(GoodMgr::kJumpOkKey), 1);
}

TEST_F(SmallDialogs, WithoutConfiguredAddressesNothingOpensAndThePlayerIsToldWhy) {
  // Takes away the addresses SetUp loaded but leaves the bridge in place, so an empty log means no
  // request was made, not that nobody was listening.
  engine::Config::inst().Clear();
  SettingWnd settings;
  Click(settings.Wnd->GetChild("PrivacyBtn"));
  EXPECT_EQ(ScreenNote::Text(), ScreenText("NoPrivacyPage"));
  Click(settings.Wnd->GetChild("ContactUsBtn"));
  EXPECT_EQ(ScreenNote::Text(), ScreenText("NoSupportMail"));
  EXPECT_TRUE(bridge.empty());
  Click(settings.Wnd->GetChild("RateUsBtn"));
  EXPECT_EQ(ScreenNote::Text(), ScreenText("NoStorePage"));
  // Nothing opened, so nothing is rated: the prompt comes back and "Kind heart" stays open.
  EXPECT_EQ(engine::SettingsStore::inst().GetInt(GoodMgr::kJumpOkKey), 0);
  EXPECT_FALSE(GoodMgr::GoodOk);
}

TEST_F(SmallDialogs, SettingsSoundSwitchAndLanguageName) {
  SettingWnd settings;
  gui::GButton* sound = settings.Wnd->GetButton("SoundBtn");
  EXPECT_TRUE(sound->selected());  // sound on
  Click(sound);
  // The flag reads the other way round from its name: after the click isSound is true while the
  // button is unselected and the volume is 0.
  EXPECT_TRUE(profile->isSound);
  EXPECT_FALSE(sound->selected());
  EXPECT_EQ(gui::GRoot::inst().soundVolume(), 0.0f);
  ASSERT_NE(settings._Desc, nullptr);
  EXPECT_EQ(settings._Desc->text(), "English");
  LanguageSetting::UseForRun("Russian");
  // The already open page is shown again so that it picks up the language just chosen.
  settings.Show();
  EXPECT_EQ(settings._Desc->text(), ScreenText("Lge"));
  EXPECT_NE(settings._Desc->text(), "English");
}

TEST_F(SmallDialogs, RatingPromptIsOfferedAtTheFifthEighthEleventhOpportunity) {
  std::string answers;
  for (int i = 0; i < 12; ++i) answers += GoodMgr::JumpGoodWnd() ? 'T' : 'f';
  // The first offer comes on call 5 and then on each third call, 8 and 11; call 12 is again a
  // refusal.
  EXPECT_EQ(answers, "ffffTffTffTf");
  GoodWnd::Good();
  // These are calls 13 to 18. By the count alone 14 and 17 would be offers, so six refusals show
  // that the rated flag wins.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(GoodMgr::JumpGoodWnd());
  // The next run reads the stored flag.
  GoodMgr::Reset();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(GoodMgr::JumpGoodWnd());
}

TEST_F(SmallDialogs, RatingPromptRunsItsContinuationOnceWhetherRatedOrClosed) {
  // Both ways out are tried twice in a row, since a second click or close can arrive during the
  // delays before the window goes and the continuation runs.
  for (bool rate : {true, false}) {
    SCOPED_TRACE(rate ? "rated" : "closed");
    int ran = 0;
    GoodWnd wnd([&ran] { ++ran; });
    if (rate) {
      Click(wnd.Wnd->GetChild("good_btn"));
      Click(wnd.Wnd->GetChild("good_btn"));
    } else {
      wnd.Close();
      wnd.Close();
    }
    testsupport::RunInterface(GoodWnd::kCloseDelay + GoodWnd::kActionDelay + 1.0f);
    EXPECT_FALSE(wnd.IsOpen());
    EXPECT_EQ(ran, 1);
  }
  // Counted over both passes: two clicks in the rated pass make one store request, and the closed
  // pass makes none.
  EXPECT_EQ(std::count(bridge.begin(), bridge.end(), "store"), 1);
}

TEST_F(SmallDialogs, AchievementTipShowsOncePerKindAndLevel) {
  TipWnd* tip = TipWnd::inst();
  // Hides the tip and stops its running transition first, so that the visibility read afterwards
  // is the result of this ShowTip call and not left over from the one before.
  auto shows = [tip](int lv, TaskType kind) {
    tip->Hide();
    if (tip->_ShowTransition != nullptr) tip->_ShowTransition->Stop();
    tip->ShowTip(lv, kind);
    return tip->Wnd->visible();
  };
  EXPECT_TRUE(shows(2, TaskType::PassLv));
  EXPECT_EQ(tip->com->text(), ChengJiuWnd::Name(TaskType::PassLv));
  EXPECT_EQ(tip->com->text(), "Broken Master");
  EXPECT_EQ(tip->_Lv->selectedIndex(), 2);
  EXPECT_FALSE(shows(2, TaskType::PassLv));
  // A level below one already shown stays hidden too; only the higher level 3 brings the tip back
  // for this kind.
  EXPECT_FALSE(shows(1, TaskType::PassLv));
  EXPECT_TRUE(shows(3, TaskType::PassLv));
  // Kinds that are tasks only (the share, levels cleared) form no achievement: no tip.
  EXPECT_FALSE(shows(1, TaskType::Pass10Lv));
  EXPECT_FALSE(shows(2, TaskType::Share));
}

TEST_F(SmallDialogs, IdleScreenDimsAfterFourMinutesAndTheFirstTouchRestoresIt) {
  engine::Clock& clock = engine::Clock::inst();
  clock.Reset();
  engine::Screen::inst().Reset();
  engine::Screen::inst().SetRefreshRate(75);
  AutoBrightness dimmer;
  // 239 * 60 steps of 1/60 s are 239 s, one second short of the four minutes; the next loop ends
  // at 241 s. The second on either side keeps rounding in the summed steps from deciding the
  // result.
  for (int i = 0; i < 239 * 60; ++i) dimmer.Step(1.0 / 60, false);
  EXPECT_FALSE(dimmer.isAuto);
  EXPECT_EQ(clock.TargetFrameRate(), engine::Clock::kDefaultFrameRate);
  for (int i = 0; i < 2 * 60; ++i) dimmer.Step(1.0 / 60, false);
  EXPECT_TRUE(dimmer.isAuto);
  EXPECT_EQ(clock.TargetFrameRate(), 0) << "dimmed: the idle frames only";
  dimmer.Step(1.0 / 60, true);
  EXPECT_FALSE(dimmer.isAuto);
  EXPECT_EQ(clock.TargetFrameRate(), 75) << "a touch: the display's own rate";
  dimmer.Step(1.0 / 60, true);  // a held finger asks nothing more
  // Exactly two requests over the whole run: 0.01 when dimming starts and -1 on the first touch.
  // The second touched step adds no entry.
  EXPECT_EQ(bridge, (std::vector<std::string>{"brightness " + std::to_string(0.01f),
                                              "brightness " + std::to_string(-1.0f)}));
  // Clock and Screen are shared by the whole program, so the 75 Hz rate and the changed frame rate
  // are cleared for the tests that follow.
  clock.Reset();
  engine::Screen::inst().Reset();
}

}  // namespace
