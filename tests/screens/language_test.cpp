// The interface language: the desktop's locale on first start, the stored choice, unknown
// names, and a live change in the language window that every window follows at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/groot.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "progress/my_data.h"
#include "progress/task_mgr.h"
#include "session/game_wnd.h"
#include "tests/support/game_interface.h"
#include "tests/support/test_util.h"
#include "ui/global_wnd.h"
#include "ui/language_wnd.h"
#include "ui/main_wnd.h"
#include "ui/setting_wnd.h"
#include "ui/tip_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

using testsupport::Click;

// Sets the locale variables for as long as it lives (unset when given none).
class Locale {
 public:
  Locale(const char* all, const char* messages, const char* lang, const char* language = nullptr) {
    for (int i = 0; i < kCount; ++i) {
      const char* old = std::getenv(kNames[i]);
      saved_[i] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    Put(0, all);
    Put(1, messages);
    Put(2, lang);
    Put(3, language);
  }
  ~Locale() {
    for (int i = 0; i < kCount; ++i) Put(i, saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Put(int i, const char* value) {
    if (value != nullptr) {
      setenv(kNames[i], value, 1);
    } else {
      unsetenv(kNames[i]);
    }
  }
  static constexpr int kCount = 4;
  static constexpr const char* kNames[kCount] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  std::optional<std::string> saved_[kCount];
};

TEST(LanguageSettingTest, LocalesMapToTheTenLanguages) {
  const struct {
    const char* locale;
    const char* language;  // "" for none of the ten
  } cases[] = {
      {"ja_JP.UTF-8", "Japanese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK.Big5-HKSCS", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"ru_RU.KOI8-R", "Russian"},
      {"fr_CA", "French"},
      {"es_MX.UTF-8", "Spanish"},
      {"ar_EG.UTF-8", "Arabic"},
      {"ko_KR.EUC-KR", "Korean"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"en_GB.ISO-8859-15@euro", "English"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"de_DE.UTF-8", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageSetting::FromLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageSettingTest, TheLocaleVariablesDecideInTheDesktopsOrder) {
  const struct {
    const char *all, *messages, *lang, *language;
    const char* expected;
  } cases[] = {
      {"ko_KR.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", nullptr, "Korean"},
      {"", "fr_FR.UTF-8", "ja_JP.UTF-8", nullptr, "French"},  // empty counts as unset
      {nullptr, nullptr, "ja_JP.UTF-8", nullptr, "Japanese"},
      // A desktop in German asks for none of the ten, even if LANG would.
      {"de_DE.UTF-8", nullptr, "ja_JP.UTF-8", nullptr, ""},
      // LANGUAGE is a list by priority: its first language of the ten wins over the locale.
      {nullptr, nullptr, "de_DE.UTF-8", "pt_BR", "Portuguese"},
      {nullptr, "en_US.UTF-8", nullptr, "de:nl:ru_RU:fr", "Russian"},
      {nullptr, nullptr, "ja_JP.UTF-8", "de:nl", "Japanese"},
      {nullptr, nullptr, "ja_JP.UTF-8", "", "Japanese"},
      // LC_ALL still decides first; with the "C" locale (or none) LANGUAGE is ignored.
      {"ko_KR.UTF-8", nullptr, nullptr, "fr", "Korean"},
      {nullptr, "C", "ja_JP.UTF-8", "fr", ""},
      {nullptr, nullptr, nullptr, "fr", ""},
  };
  for (const auto& c : cases) {
    Locale env(c.all, c.messages, c.lang, c.language);
    EXPECT_EQ(LanguageSetting::SystemLanguage(), c.expected)
        << (c.language != nullptr ? c.language : "(no LANGUAGE)");
  }
}

TEST(LanguageSettingTest, NamesAreFoundInAnyCase) {
  EXPECT_EQ(LanguageSetting::FindName("arabic"), "Arabic");
  EXPECT_EQ(LanguageSetting::FindName("CHINESETRADITIONAL"), "ChineseTraditional");
  EXPECT_EQ(LanguageSetting::FindName("Portuguese"), "Portuguese");
  EXPECT_EQ(LanguageSetting::FindName("Deutsch"), "");
  EXPECT_EQ(LanguageSetting::FindName(""), "");
}

class LanguageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SettingsStore::SetInstance(engine::SettingsStore::InMemory()); }
  static engine::SettingsStore& store() { return engine::SettingsStore::inst(); }
};

TEST_F(LanguageStoreTest, FirstStartFollowsTheDesktopThenThePlayersChoice) {
  Locale env(nullptr, nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(LanguageSetting::GetLanguage(), "Japanese");
  EXPECT_FALSE(store().HasKey("lge"));  // the detected language is not stored
  EXPECT_TRUE(LanguageSetting::SetLanguage("French"));
  LanguageSetting::Forget();  // a restart
  EXPECT_EQ(LanguageSetting::GetLanguage(), "French");
  EXPECT_EQ(store().GetString("lge"), "French");
}

TEST_F(LanguageStoreTest, AnUnknownSystemOrStoredLanguageFallsBackToEnglish) {
  {
    Locale env(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(LanguageSetting::GetLanguage(), "English");
    EXPECT_FALSE(store().HasKey("lge"));
  }
  LanguageSetting::Forget();
  Locale env(nullptr, nullptr, "ja_JP.UTF-8");
  store().SetString("lge", "Klingon");
  testsupport::ErrorLines errors;
  EXPECT_EQ(LanguageSetting::GetLanguage(), "English");
  EXPECT_EQ(LanguageSetting::GetLanguage(), "English");
  EXPECT_EQ(errors.lines.size(), 1u);
  // A name outside the ten is never made current or stored.
  EXPECT_FALSE(LanguageSetting::SetLanguage("Klingon"));
  EXPECT_FALSE(LanguageSetting::UseForRun("english"));
  EXPECT_EQ(store().GetString("lge"), "Klingon");
}

TEST_F(LanguageStoreTest, TheCommandLineLanguageIsNotStored) {
  store().SetString("lge", "Korean");
  EXPECT_TRUE(LanguageSetting::UseForRun("Arabic"));
  EXPECT_EQ(MyData::GetLanguage(), "Arabic");
  EXPECT_EQ(store().GetString("lge"), "Korean");
}

// The main screen with the overlay and a game screen, on the game's own package.
class LiveLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    store().SetInt("ISFirst", 1);  // not a first start: no first level opens by itself
    profile = std::make_unique<MyData>(0.0);
    profile->_Start();
    main = std::make_unique<MainWnd>();
    overlay = std::make_unique<GlobalWnd>();
  }
  void TearDown() override {
    overlay.reset();
    main.reset();
    gui::GRoot::inst().Reset();
    profile.reset();
    ScreenLinks::inst() = ScreenLinks::Defaults();
    GameWnd::links = {};
    testsupport::UnloadPackages();
  }
  static engine::SettingsStore& store() { return engine::SettingsStore::inst(); }
  const std::string& Text(const char* key, const char* language) {
    return gui::UIPackage::GetByName("Game")->GetString(key, language);
  }

  std::unique_ptr<MyData> profile;
  std::unique_ptr<MainWnd> main;
  std::unique_ptr<GlobalWnd> overlay;
};

TEST_F(LiveLanguageTest, PickingALanguageRelabelsEveryWindowAtOnce) {
  // A level played and left: the game screen stays, hidden.
  main->LvClick(1);
  main->BackFromGame();
  ASSERT_NE(GameWnd::inst, nullptr);
  // The settings tab leads to the settings page, its language button to the language window.
  Click(main->setting_btn);
  ASSERT_TRUE(main->_SettingWnd && main->_SettingWnd->IsOpen());
  auto* settings = dynamic_cast<SettingWnd*>(main->_SettingWnd.get());
  ASSERT_NE(settings, nullptr);
  Click(settings->Wnd->GetChild("LgeBtn"));
  auto* language = dynamic_cast<LanguageWnd*>(settings->Language());
  ASSERT_NE(language, nullptr);
  gui::GComponent* panel = language->Wnd->GetCom("panel");
  EXPECT_TRUE(panel->GetChild("0")->AsButton()->selected());

  Click(panel->GetChild("7"));  // Arabic
  EXPECT_EQ(store().GetString("lge"), "Arabic");
  EXPECT_TRUE(panel->GetChild("7")->AsButton()->selected());
  EXPECT_FALSE(panel->GetChild("0")->AsButton()->selected());
  EXPECT_EQ(main->libao_btn->text(), Text("Claim", "Arabic"));
  EXPECT_EQ(language->Wnd->GetChild("heading")->text(), Text("Language", "Arabic"));
  // The hidden game screen writes its level in the new language when next shown.
  main->LvClick(1);
  GameWnd::inst->DrawUpdate(16);
  EXPECT_EQ(GameWnd::inst->Wnd->GetChild("lv")->text(), Text("Lv", "Arabic") + "1");
  main->BackFromGame();
  // Items made from now on start in it.
  auto later = gui::UIPackage::CreateObject("Game", "LanguageWnd");
  EXPECT_EQ(later->AsCom()->GetChild("heading")->text(), Text("Language", "Arabic"));

  Click(panel->GetChild("1"));  // and on to Chinese
  EXPECT_EQ(main->libao_btn->text(), Text("Claim", "ChineseSimplified"));
  EXPECT_EQ(language->Wnd->GetChild("heading")->text(), Text("Language", "ChineseSimplified"));
  // Closing the language window shows the settings page again, with the language's name.
  language->Close();
  testsupport::RunInterface(1.5f);
  EXPECT_EQ(settings->_Desc->text(), Text("Lge", "ChineseSimplified"));
  EXPECT_EQ(UIBase::TopDialog(), settings);
  // A restart keeps the choice.
  LanguageSetting::Forget();
  EXPECT_EQ(MyData::GetLanguage(), "ChineseSimplified");
  EXPECT_TRUE(gui::UIPackage::MissingNames().empty());
}

// Texts the game wrote before a switch follow it too: the game screen's task line under the
// gift button and an achievement tip on show.
TEST_F(LiveLanguageTest, TheTaskLineAndTheAchievementTipFollowASwitch) {
  TaskData bombs;
  bombs._ID = 1;
  bombs._Name = "炸弹";
  bombs.bType = TaskType::BomTip;
  bombs.IntParams = 10;
  TaskMgr::links = {};
  TaskMgr::links.Text = [](std::string_view key) { return ScreenText(key); };
  TaskMgr tasks({bombs});
  tasks.FirstTask();
  TipWnd* tip = TipWnd::inst();
  tip->ShowTip(1, TaskType::AtkBox);
  main->LvClick(1);
  GameWnd::inst->DrawUpdate(16);
  gui::GObject* line = GameWnd::inst->Wnd->GetChild("libao_btn")->AsCom()->GetChild("tip");
  EXPECT_EQ(line->text(), Text("TaskTitle_炸弹", "English") + " 0/10");
  main->BackFromGame();
  LanguageWnd language;
  language.Change(8);  // Korean
  main->LvClick(1);
  GameWnd::inst->DrawUpdate(16);
  EXPECT_EQ(line->text(), Text("TaskTitle_炸弹", "Korean") + " 0/10");
  EXPECT_EQ(tip->com->title(), Text("CjName_13", "Korean"));
  main->BackFromGame();
  TipWnd::Drop();
  TaskMgr::links = {};
}

TEST_F(LiveLanguageTest, ClosingTheSettingsPageGoesBackToTheHomePage) {
  Click(main->setting_btn);
  ASSERT_TRUE(main->_SettingWnd && main->_SettingWnd->IsOpen());
  Click(main->_SettingWnd->close_panel);
  testsupport::RunInterface(1.0f);
  EXPECT_EQ(main->_PageModelIndex, 0);
  // The tab opens it again.
  Click(main->setting_btn);
  EXPECT_TRUE(main->_SettingWnd && main->_SettingWnd->IsOpen());
}

}  // namespace
