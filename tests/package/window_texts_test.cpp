// Every window of the program, with the texts its code writes at run time, in each of the ten
// languages switched live: nothing is cut, nothing overflows its field, every glyph has a font.
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/settings_store.h"
#include "gui/gcomponent.h"
#include "gui/ui_package.h"
#include "gui/widgets.h"
#include "platform/language_setting.h"
#include "progress/access_settings.h"
#include "progress/my_data.h"
#include "progress/time_mgr.h"
#include "session/tool_help.h"
#include "tests/support/every_window.h"
#include "tests/support/game_interface.h"
#include "ui/fix_wnd.h"
#include "ui/game_over_wnd.h"
#include "ui_framework/screen_links.h"

namespace {

// As designed, and with the larger text of the settings for access.
TEST(WindowTexts, EveryWindowFitsItsTextsInEveryLanguageAtEveryTextSize) {
  for (const float scale : {1.0f, AccessSettings::kLargeTextScale}) {
    // Each walk unloads the interface at its end.
    ASSERT_NE(testsupport::StartGameInterface(), nullptr);
    TimeMgr timers(0.0);
    MyData profile(0.0);
    profile._Start();
    gui::GTextField::SetTextScale(scale);
    testsupport::ForEachWindow(
        [&](UIBase& wnd) {
          testsupport::RunInterface(1.0f);
          for (std::string_view language : LanguageSetting::Lge) {
            LanguageSetting::UseForRun(language);
            UIBase::InitLanguageAll();
            testsupport::RunInterface(0.1f);
            testsupport::ForEachText(wnd.Wnd, [&](gui::GTextField& t) {
              const std::string where = t.name() + " in " + std::string(language) + " at " +
                                        std::to_string(scale) + ": " + t.text();
              EXPECT_FALSE(!t.text().empty() && t.text()[0] == '@') << where;
              EXPECT_EQ(t.UnknownGlyphs(), 0) << where;
              auto* native = static_cast<PangoLayout*>(t.layout().NativeLayout());
              EXPECT_FALSE(pango_layout_is_ellipsized(native)) << "cut: " << where;
              EXPECT_LE(t.textSize().height, t.height() + 2.0f) << "overflows: " << where;
            });
          }
        },
        [] { LanguageSetting::UseForRun("English"); });
  }
  gui::GTextField::SetTextScale(1.0f);
}

// The endless result's two leaderboard lines are written when the screen opens, from the rank
// and the score above the player's: with large figures they still fit whole in every language.
TEST(WindowTexts, TheEndlessResultShowsTheLeaderboardLinesWholeInEveryLanguage) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  TimeMgr timers(0.0);
  MyData profile(0.0);
  profile._Start();
  MyData::_GameModel = GameModel::EndLess;
  ScreenLinks::inst().GetRank = [] { return 123456; };
  ScreenLinks::inst().GetPreScore = [] { return 9876543; };
  for (std::string_view language : LanguageSetting::Lge) {
    LanguageSetting::UseForRun(language);
    auto wnd = std::make_unique<GameOverWnd>(0);
    ASSERT_TRUE(wnd->IsOpen());
    testsupport::RunInterface(1.0f);
    for (const char* name : {"upScore", "upScoreDown"}) {
      auto* t = wnd->Wnd->GetChild(name)->AsTextField();
      ASSERT_NE(t, nullptr);
      const std::string where =
          std::string(name) + " in " + std::string(language) + ": " + t->text();
      EXPECT_TRUE(t->IsShown()) << where;
      EXPECT_NE(t->text().find(name == std::string("upScore") ? "9876543" : "123456"),
                std::string::npos)
          << where;
      EXPECT_FALSE(t->layout().IsEllipsized()) << "cut: " << where;
      EXPECT_FALSE(t->layout().BreaksInsideWords()) << "word broken: " << where;
      EXPECT_LE(t->textSize().height, t->height() + 2.0f) << "overflows: " << where;
      EXPECT_EQ(t->UnknownGlyphs(), 0) << where;
    }
    wnd.reset();
    gui::GRoot::inst().Reset();
  }
  ScreenLinks::inst() = ScreenLinks::Defaults();
  MyData::_GameModel = GameModel::Level;
  testsupport::UnloadPackages();
}

// The questions the game asks with the small yes/no window, as it words them, fit the window's
// title in every language: going home, a replay, the endless buy-back (also after "too few
// coins") and the score video.
TEST(WindowTexts, EveryQuestionFitsTheQuestionWindowInEveryLanguage) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  TimeMgr timers(0.0);
  MyData profile(0.0);
  profile._Start();
  for (std::string_view language : LanguageSetting::Lge) {
    LanguageSetting::UseForRun(language);
    std::string buyBack = ScreenText("Continue");
    if (auto at = buyBack.find("{0}"); at != std::string::npos) {
      buyBack.replace(at, 3, "\n" + std::to_string(GameOverWnd::kBuyBackCoins));
    }
    const std::pair<std::string, bool> questions[] = {
        {ScreenText("HomeName"), false},
        {ScreenText("Replay"), false},
        {buyBack, false},
        {ScreenText("NoCoins") + "\n" + buyBack, false},
        {ScreenText("LevelUp"), true},
    };
    for (const auto& [title, twoPanels] : questions) {
      FixWnd* question = FixWnd::Open(nullptr, title, twoPanels);
      ASSERT_TRUE(question->IsOpen());
      auto* t = question->Wnd->GetChild("title")->AsTextField();
      ASSERT_NE(t, nullptr);
      const std::string where = std::string(language) + ": " + title;
      EXPECT_EQ(t->text(), title) << where;
      EXPECT_FALSE(t->layout().IsEllipsized()) << "cut: " << where;
      EXPECT_LE(t->textSize().height, t->height() + 2.0f) << "overflows: " << where;
      EXPECT_EQ(t->UnknownGlyphs(), 0) << where;
    }
    FixWnd::Reap(true);
    gui::GRoot::inst().Reset();
  }
  testsupport::UnloadPackages();
}

// One thing is named alike in every window, and no language keeps an English text that has
// a word of its own: the result screen's level word is the game screen's, and "Sound Off" or
// an achievement title reads in the player's language.
TEST(WindowTexts, EveryLanguageNamesTheLevelAlikeAndLeavesNoEnglishBehind) {
  gui::UIPackage* package = testsupport::StartGameInterface();
  ASSERT_NE(package, nullptr);
  // Texts that rightly read as in English: the same word in that language, or a name.
  const std::set<std::pair<std::string, std::string>> sameWord = {
      {"Score", "French"},          {"Pause", "French"},           {"TaskTitle_视频", "Spanish"},
      {"TaskTitle_土豪", "French"}, {"TaskTitle_土豪", "Spanish"}, {"TaskTitle_土豪", "Portuguese"},
      {"TaskTitle_飞弹", "French"}, {"CjName_7", "Spanish"},       {"CjName_7", "Portuguese"},
      {"CjName_17", "Portuguese"}};
  for (std::string_view language : LanguageSetting::Lge) {
    if (language == "English") continue;
    const std::string lang(language);
    EXPECT_EQ(package->GetString("LEVEL", lang), package->GetString("Lv", lang)) << lang;
    for (const std::string& key : package->StringKeys()) {
      const std::string& english = package->GetString(key, "English");
      // Names and figures without letters of a language ("PVP") stay as they are.
      if (english.empty() || key == "TaskTitle_PVP" || sameWord.contains({key, lang})) continue;
      EXPECT_NE(package->GetString(key, lang), english) << key << " in " << lang;
    }
  }
  testsupport::UnloadPackages();
}

// Each tool's line fits the game screen's field for it in every language.
TEST(WindowTexts, EveryToolLineFitsItsFieldInEveryLanguage) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  std::unique_ptr<gui::GObject> game = gui::UIPackage::CreateObject("Game", "GameWnd");
  ASSERT_NE(game, nullptr);
  auto* field = game->AsCom()->GetChild("toolHelp")->AsTextField();
  ASSERT_NE(field, nullptr);
  for (std::string_view language : LanguageSetting::Lge) {
    LanguageSetting::UseForRun(language);
    for (int tool = 0; tool < ToolHelp::kLineCount; ++tool) {
      field->SetText(ScreenText(ToolHelp::TextKey(tool)));
      const std::string where = std::string(language) + ": " + field->text();
      EXPECT_FALSE(field->text().empty() || field->text().starts_with("ToolHelp")) << where;
      EXPECT_FALSE(field->layout().IsEllipsized()) << "cut: " << where;
      EXPECT_FALSE(field->layout().BreaksInsideWords()) << "word broken: " << where;
      EXPECT_LE(field->textSize().height, field->height() + 2.0f) << "overflows: " << where;
      EXPECT_EQ(field->UnknownGlyphs(), 0) << where;
    }
  }
  LanguageSetting::UseForRun("English");
  testsupport::UnloadPackages();
}

// The main screen's gift label keeps inside its button in every language.
TEST(WindowTexts, TheMainScreenGiftLabelStaysInsideItsButton) {
  ASSERT_NE(testsupport::StartGameInterface(), nullptr);
  std::unique_ptr<gui::GObject> made = gui::UIPackage::CreateObject("Game", "MainGiftBtn");
  gui::GButton* button = made != nullptr ? made->AsButton() : nullptr;
  ASSERT_NE(button, nullptr);
  auto* label = button->GetChild("title")->AsTextField();
  ASSERT_NE(label, nullptr);
  for (std::string_view language : LanguageSetting::Lge) {
    LanguageSetting::UseForRun(language);
    label->SetText(ScreenText("Claim"));
    const std::string where = std::string(language) + ": " + label->text();
    EXPECT_GE(label->x(), 0.0f) << where;
    EXPECT_LE(label->x() + label->width(), button->width()) << where;
    EXPECT_LE(label->textSize().width, label->width()) << where;
    EXPECT_FALSE(label->layout().IsEllipsized()) << "cut: " << where;
  }
  LanguageSetting::UseForRun("English");
  testsupport::UnloadPackages();
}

}  // namespace
